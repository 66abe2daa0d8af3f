/*
 * Writes one file per case, good or faulty in its own way, and checks what readSoundFile makes of
 * it. Each case pairs a maker function with the fault expected in the message, and one test body
 * runs them all in a fresh temporary folder. A good file must come back sample for sample without
 * any output; the others must end in a fatal error that names the file. Where libsndfile supplies
 * the end of the message, only its start is fixed by the case.
 */
#include "audio/SoundFile.h"
#include "FatalErrorExpectations.h"
#include "SoundFiles.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The full range and both signs, at a rate that is not the game's: read back exactly.
const std::vector<int16_t> kGoodSamples = {0, 1000, -1000, 32767, -32768, 7, -7};
constexpr int kGoodRate = 22050;

void goodFile(const std::string& path) { writeWav(path, kGoodSamples, 1, kGoodRate); }
// Leaves the path empty; the test has already made the parent folder, so only the file itself is
// absent.
void noFile(const std::string&) {}
// Six samples over two channels are three whole frames, so the channel count is the only fault.
void stereoFile(const std::string& path) { writeWav(path, {1, 2, 3, 4, 5, 6}, 2); }
void wavWithoutFrames(const std::string& path) { writeWav(path, {}); }
// Opening the stream creates the file, and nothing is written to it.
void zeroBytes(const std::string& path) { std::ofstream(path, std::ios::binary).flush(); }
void textFile(const std::string& path) { std::ofstream(path) << "RIFF? no: a note about the sounds\n"; }
// Puts a directory at the sound's own path, so the path exists but is no file.
void folder(const std::string& path) { std::filesystem::create_directories(path); }
/// A good file that lost its second half, as a broken copy would.
void cutShortFile(const std::string& path) {
    writeWav(path, std::vector<int16_t>(1000, 100), 1, kGoodRate);
    // 1000 samples take 2000 bytes after the 44 of the header; keeping 1000 of them leaves 1044
    // where the header promises 2044.
    std::filesystem::resize_file(path, 44 + 1000);
}
/// A canonical 44-byte WAV header (mono, 16-bit, 44100 Hz) for one frame more than the longest
/// sound, then a hole up to the length it claims: nothing is written to the disk.
void longerThanAllowed(const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(2 * (kLongestSoundFrames + 1));
    std::string header;
    // WAV numbers are little-endian, so the low byte goes first: 44100 (0xAC44) in four bytes
    // becomes 44 AC 00 00.
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            header += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    header += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 − 8 = 36, plus the data.
    put(36 + dataBytes, 4);
    header += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // one channel
    put(44100, 4);
    put(44100 * 2, 4);
    put(2, 2);
    put(16, 2);
    header += "data";
    put(dataBytes, 4);
    // The temporary stream closes at the end of this statement, so the header is in the file
    // before truncate lengthens it.
    std::ofstream(path, std::ios::binary) << header;
    if (truncate(path.c_str(), static_cast<off_t>(header.size() + dataBytes)) != 0) {
        throw std::runtime_error("cannot lengthen " + path);
    }
}

struct ReadCase {
    const char* name;
    void (*make)(const std::string& path);
    // Compared as the whole rest of the message unless `faultIsStart` is set.
    const char* fault;   ///< after "Sound file '<path>' "; null: the file is read
    bool faultIsStart;   ///< the fault goes on with libsndfile's own reason
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SoundFileReading : public testing::TestWithParam<ReadCase> {};

TEST_P(SoundFileReading, ReadsAMonoFileElseEndsThroughTheFatalPathNamingTheFile) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir.path / "sounds/impact.wav").string();
    std::filesystem::create_directories(dir.path / "sounds");
    c.make(path);
    if (c.fault == nullptr) {
        SoundSamples sound;
        EXPECT_EQ(captureStdout([&] { sound = readSoundFile(path); }), "");
        EXPECT_EQ(sound.sampleRate, kGoodRate);
        EXPECT_EQ(sound.samples, kGoodSamples);
        return;
    }
    const std::string message = "Sound file '" + path + "' " + c.fault;
    if (!c.faultIsStart) {
        EXPECT_TRUE(reportsFatalError([&] { readSoundFile(path); }, message, nullptr, "SoundFile"));
        return;
    }
    std::string output;
    // A first read catches the full text, whose ending is libsndfile's; the second read below can
    // then be held to that exact message.
    try {
        captureStdout([&] { readSoundFile(path); });
        ADD_FAILURE() << "read without a fault";
    } catch (const std::runtime_error& error) {
        const std::string thrown = error.what();
        // rfind from position 0 matches only at the start, so this checks a prefix.
        EXPECT_EQ(thrown.rfind(message, 0), 0u) << thrown;
        EXPECT_GT(thrown.size(), message.size()) << "libsndfile's reason follows";
        EXPECT_TRUE(reportsFatalError([&] { readSoundFile(path); }, thrown, nullptr, "SoundFile"));
    }
}

// The too-long case sits one frame above the limit, 33554432 + 1, to pin the boundary.
INSTANTIATE_TEST_SUITE_P(
    SoundFile, SoundFileReading,
    testing::Values(ReadCase{"GoodMonoFile", goodFile, nullptr, false},
                    ReadCase{"Missing", noFile, "is missing", false},
                    ReadCase{"Stereo", stereoFile, "has 2 channels; a sound must be mono", false},
                    ReadCase{"NoFrames", wavWithoutFrames, "holds no sound: no frames", false},
                    ReadCase{"LongerThanAllowed", longerThanAllowed,
                             "is too long: 33554433 frames, at most 33554432", false},
                    ReadCase{"CutShort", cutShortFile, "is cut short: its header gives it 2044 bytes, it holds 1044",
                             false},
                    ReadCase{"ZeroBytes", zeroBytes, "cannot be read as sound: ", true},
                    ReadCase{"NotAudio", textFile, "cannot be read as sound: ", true},
                    ReadCase{"AFolder", folder, "cannot be read as sound: ", true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

}  // namespace
