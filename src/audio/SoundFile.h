// A sound file of the asset tree read whole into memory, as the OpenAL buffers take it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One mono sound: 16-bit samples at the file's own rate.
struct SoundSamples {
    std::vector<int16_t> samples;
    int sampleRate = 0;
};

/// The longest sound read, in frames: some twelve minutes at 44100 Hz. Its bytes still fit the
/// `int` size OpenAL takes, and a header claiming more cannot ask for gigabytes.
constexpr int64_t kLongestSoundFrames = int64_t(1) << 25;

/// Reads the file at `path` through libsndfile, in any format libsndfile reads, converted to
/// 16-bit samples. A file that is missing, that libsndfile cannot read, that is not mono, that
/// holds no frames or more than `kLongestSoundFrames`, or whose frames cannot all be read ends the
/// program through the fatal path, with one line naming the file and the fault.
SoundSamples readSoundFile(const std::string& path);
