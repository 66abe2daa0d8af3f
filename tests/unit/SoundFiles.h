// Sound files for the audio tests, written and read through libsndfile: the sounds a test hands
// the game, and the mix OpenAL Soft's wave writer leaves, measured by position in the file.
#pragma once

#include "audio/Sounds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

/// Writes 16-bit PCM WAV frames (`channels` samples each, interleaved) at `rate`.
inline void writeWav(const std::string& path, const std::vector<int16_t>& samples, int channels = 1,
                     int rate = 44100) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    if (written != frames) {
        throw std::runtime_error("cannot write all of " + path);
    }
}

/// `seconds` of a sine at `hertz` with the peak `amplitude` (of 1), at 44100 Hz.
inline std::vector<int16_t> tone(double hertz, double seconds, double amplitude) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100.0));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(std::lround(32767.0 * amplitude * std::sin(2.0 * kPi * hertz * i / 44100.0)));
    }
    return samples;
}

/// `seconds` of white noise evenly spread up to `amplitude` (of 1), the same every time.
inline std::vector<int16_t> noise(double seconds, double amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100.0));
    uint32_t state = 12345u;
    for (int16_t& sample : samples) {
        state = state * 1664525u + 1013904223u;
        const double unit = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        sample = static_cast<int16_t>(std::lround(32767.0 * amplitude * unit));
    }
    return samples;
}

/// Every sound of the game under `folder`/assets/sounds, each easy to tell in a mix: the impact a
/// 0.6 s tone of 440 Hz at half the full scale, the music 220 Hz and the engine's loop 660 Hz (each
/// at 0.4), the hiss and the crunch noise, the rest short tones of 880 Hz.
inline void writeGameSounds(const std::string& folder) {
    const std::string sounds = folder + "/assets/sounds/";
    std::filesystem::create_directories(sounds);
    for (Sound sound : kAllSounds) {
        const std::string path = sounds + soundName(sound) + ".wav";
        if (sound == Sound::Impact) {
            writeWav(path, tone(440.0, 0.6, 0.5));
        } else if (sound == Sound::Music) {
            writeWav(path, tone(220.0, 1.0, 0.4));
        } else if (sound == Sound::EngineLoop) {
            writeWav(path, tone(660.0, 1.0, 0.4));
        } else if (sound == Sound::SideHiss || sound == Sound::Crunch) {
            writeWav(path, noise(0.5, 0.3));
        } else {
            writeWav(path, tone(880.0, 0.2, 0.3));
        }
    }
}

/// A whole sound file as floats from -1 to 1, interleaved.
struct WavContent {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    size_t frameAt(double seconds) const {
        return std::min(frames(), static_cast<size_t>(std::max(0.0, seconds) * rate));
    }

    /// The root mean square of `channel` (-1: all channels) from `from` to `to` seconds.
    double level(double from, double to, int channel = -1) const {
        double sum = 0.0;
        size_t count = 0;
        for (size_t frame = frameAt(from); frame < frameAt(to); ++frame) {
            for (int c = 0; c < channels; ++c) {
                if (channel < 0 || channel == c) {
                    const double value = samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                    sum += value * value;
                    ++count;
                }
            }
        }
        return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }

    /// The largest magnitude of any sample from `from` to `to` seconds.
    double peak(double from, double to) const {
        double largest = 0.0;
        for (size_t i = frameAt(from) * static_cast<size_t>(channels); i < frameAt(to) * static_cast<size_t>(channels);
             ++i) {
            largest = std::max(largest, static_cast<double>(std::fabs(samples[i])));
        }
        return largest;
    }

    /// Where the first sample beyond `threshold` is, in seconds; negative for none.
    double onset(double threshold) const {
        for (size_t i = 0; i < samples.size(); ++i) {
            if (std::fabs(samples[i]) > threshold) {
                return static_cast<double>(i / static_cast<size_t>(channels)) / rate;
            }
        }
        return -1.0;
    }

    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

/// The file at `path`; no channels when it cannot be read.
inline WavContent readWav(const std::string& path) {
    WavContent content;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return content;
    }
    content.channels = info.channels;
    content.rate = info.samplerate;
    content.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    content.samples.resize(
        static_cast<size_t>(sf_readf_float(file, content.samples.data(), info.frames)) *
        static_cast<size_t>(info.channels));
    sf_close(file);
    return content;
}
