#include "Synth.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Half a cosine from 0 to 1 as u goes from 0 to 1: no corner at either end.
double smoothRise(double u) { return 0.5 - 0.5 * std::cos(kPi * std::clamp(u, 0.0, 1.0)); }

} // namespace

size_t framesOf(double seconds) { return size_t(std::lround(seconds * kSampleRate)); }

double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

float loopSine(int64_t cycles, size_t n, size_t length, double phase) {
  // (cycles * n) mod length in integers: the phase never drifts, however long the loop.
  const int64_t turns = (cycles * int64_t(n)) % int64_t(length);
  return float(std::sin(kTwoPi * double(turns) / double(length) + phase));
}

int64_t loopCycles(double hz, size_t length) { return std::llround(hz * double(length) / kSampleRate); }

float whiteNoise(uint32_t seed, int64_t n) {
  return 2.0f * hashUnit(seed, int32_t(n & 0x7fffffff), int32_t(n >> 31)) - 1.0f;
}

float Oscillator::next(double hz) {
  const float value = float(std::sin(mPhase));
  // Kept within one turn so the phase keeps its precision over long sounds.
  mPhase = std::fmod(mPhase + kTwoPi * hz / kSampleRate, kTwoPi);
  return value;
}

void StateVariableFilter::tune(double centreHz, double q) {
  mCoefficient = 2.0 * std::sin(kPi * centreHz / kSampleRate);
  mDamping = 1.0 / q;
}

void StateVariableFilter::process(float in) {
  mLow += mCoefficient * mBand;
  mHigh = double(in) - mLow - mDamping * mBand;
  mBand += mCoefficient * mHigh;
}

void OnePoleLowPass::tune(double cutoffHz) { mCoefficient = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate); }

float OnePoleLowPass::process(float in) {
  mState += mCoefficient * (double(in) - mState);
  return float(mState);
}

Samples bandPassLoop(const Samples& block, double centreHz, double q) {
  StateVariableFilter filter;
  filter.tune(centreHz, q);
  // The first pass only brings the filter into the state that the block's end leaves; the filter
  // forgets its start within milliseconds, far less than a block.
  for (const float s : block) filter.process(s);
  Samples out(block.size());
  for (size_t n = 0; n < block.size(); ++n) {
    filter.process(block[n]);
    out[n] = filter.band();
  }
  return out;
}

Samples differenceLoop(const Samples& block) {
  Samples out(block.size());
  for (size_t n = 0; n < block.size(); ++n) out[n] = block[n] - block[(n + block.size() - 1) % block.size()];
  return out;
}

float attackDecay(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return float(smoothRise(t / attack));
  return float(std::exp(-(t - attack) / decay));
}

float swell(double t, double peakAt, double length) {
  if (t <= 0.0 || t >= length) return 0.0f;
  if (t < peakAt) return float(smoothRise(t / peakAt));
  return float(1.0 - smoothRise((t - peakAt) / (length - peakAt)));
}

void fadeEdges(Samples& samples, double in, double out) {
  const size_t inFrames = std::min(framesOf(in), samples.size());
  const size_t outFrames = std::min(framesOf(out), samples.size());
  for (size_t n = 0; n < inFrames; ++n) samples[n] *= float(smoothRise(double(n) / double(inFrames)));
  // The last frame reaches 0 exactly, so the sound ends in silence.
  for (size_t k = 0; k < outFrames; ++k)
    samples[samples.size() - 1 - k] *= float(smoothRise(double(k) / double(outFrames)));
}

void blockDc(Samples& samples) {
  // A pole at 10 Hz: the lowest tones of the sounds (a 28 Hz drop) lose under 1 dB.
  const double pole = std::exp(-kTwoPi * 10.0 / kSampleRate);
  double previousIn = 0.0, previousOut = 0.0;
  for (float& s : samples) {
    const double out = double(s) - previousIn + pole * previousOut;
    previousIn = s;
    previousOut = out;
    s = float(out);
  }
}

void removeMean(Samples& samples) {
  double sum = 0.0;
  for (const float s : samples) sum += s;
  const float mean = float(sum / double(samples.size()));
  for (float& s : samples) s -= mean;
}

void normalisePeak(Samples& samples, double dbfs) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak == 0.0f) return;
  const float gain = float(std::pow(10.0, dbfs / 20.0)) / peak;
  for (float& s : samples) s *= gain;
}

Samples finishedSound(Samples samples, double fadeOut, double dbfs) {
  blockDc(samples);
  fadeEdges(samples, 0.0, fadeOut);
  normalisePeak(samples, dbfs);
  return samples;
}

Samples finishedLoop(Samples samples, double dbfs) {
  removeMean(samples);
  normalisePeak(samples, dbfs);
  return samples;
}

} // namespace assetgen
