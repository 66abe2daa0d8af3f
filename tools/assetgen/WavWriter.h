#pragma once
#include "Synth.h"

#include <string>

namespace assetgen {

/// Writes the samples as a mono WAV file of 16-bit PCM at kSampleRate, through libsndfile. Samples
/// are rounded to the nearest step and held within full scale. Throws, naming the file, when
/// libsndfile cannot open, write or close it.
void writeWav(const std::string& path, const Samples& samples);

} // namespace assetgen
