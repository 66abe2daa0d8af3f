/*
 * Converts float samples to 16-bit steps in memory, then hands them to libsndfile in one call and
 * turns failures into exceptions.
 */
#include "WavWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace assetgen {

void writeWav(const std::string& path, const Samples& samples) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  if (!sf_format_check(&info)) throw std::runtime_error("cannot write " + path + ": libsndfile rejects 16-bit mono WAV");
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));

  std::vector<short> pcm(samples.size());
  // Full scale maps to 32767 either way; without the clamp, a sample of 1.1 would give 36044,
  // which does not fit a short.
  for (size_t n = 0; n < samples.size(); ++n)
    pcm[n] = short(std::clamp(std::lround(double(samples[n]) * 32767.0), -32767L, 32767L));
  const sf_count_t frames = sf_count_t(pcm.size());
  // The error text is held back until after the close, so a failed write still releases the
  // handle.
  std::string failure;
  if (sf_writef_short(file, pcm.data(), frames) != frames) failure = sf_strerror(file);
  // Closing writes the header's final sizes: a failure there leaves a broken file too.
  const int closed = sf_close(file);
  if (failure.empty() && closed != 0) failure = sf_error_number(closed);
  if (!failure.empty()) throw std::runtime_error("cannot write " + path + ": " + failure);
}

} // namespace assetgen
