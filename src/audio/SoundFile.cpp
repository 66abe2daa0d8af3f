#include "audio/SoundFile.h"

#include "Utils.h"

#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

const char* const kUnit = "SoundFile";

[[noreturn]] void reject(const std::string& path, const std::string& fault, int line) {
    vornReportFatalError("Sound file '" + path + "' " + fault, kUnit, line);
}

/// Closes the file however the reading ends, the fatal path included.
struct OpenSoundFile {
    SNDFILE* file = nullptr;
    ~OpenSoundFile() {
        if (file != nullptr) {
            sf_close(file);
        }
    }
};

/// For a RIFF file: the size its header gives it and the size it has, when it has less. libsndfile
/// reads such a file as far as it goes, as if it were whole; a sound cut short is a damaged one.
std::string cutShort(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[12] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0) {
        return "";
    }
    const uint64_t given = 8 + (uint64_t{header[4]} | uint64_t{header[5]} << 8 | uint64_t{header[6]} << 16 |
                                uint64_t{header[7]} << 24);
    std::error_code error;
    const uintmax_t held = std::filesystem::file_size(path, error);
    if (error || held >= given) {
        return "";
    }
    return "is cut short: its header gives it " + std::to_string(given) + " bytes, it holds " + std::to_string(held);
}

}  // namespace

SoundSamples readSoundFile(const std::string& path) {
    SF_INFO info{};
    OpenSoundFile open;
    open.file = sf_open(path.c_str(), SFM_READ, &info);
    if (open.file == nullptr) {
        // libsndfile words a missing file as a system error; said plainly, it points at the install.
        std::error_code error;
        if (!std::filesystem::exists(path, error) && !error) {
            reject(path, "is missing", __LINE__);
        }
        reject(path, std::string("cannot be read as sound: ") + sf_strerror(nullptr), __LINE__);
    }
    if (const std::string fault = cutShort(path); !fault.empty()) {
        reject(path, fault, __LINE__);
    }
    if (info.channels != 1) {
        reject(path, "has " + std::to_string(info.channels) + " channels; a sound must be mono", __LINE__);
    }
    if (info.frames <= 0) {
        reject(path, "holds no sound: no frames", __LINE__);
    }
    if (info.frames > kLongestSoundFrames) {
        reject(path,
               "is too long: " + std::to_string(info.frames) + " frames, at most " +
                   std::to_string(kLongestSoundFrames),
               __LINE__);
    }
    SoundSamples sound;
    sound.sampleRate = info.samplerate;
    sound.samples.resize(static_cast<size_t>(info.frames));
    // Float files are scaled to the 16-bit range: libsndfile normalises by default.
    const sf_count_t read = sf_readf_short(open.file, sound.samples.data(), info.frames);
    if (read != info.frames || sf_error(open.file) != SF_ERR_NO_ERROR) {
        reject(path,
               "is damaged: " + std::to_string(read) + " of " + std::to_string(info.frames) +
                   " frames could be read (" + sf_strerror(open.file) + ")",
               __LINE__);
    }
    return sound;
}
