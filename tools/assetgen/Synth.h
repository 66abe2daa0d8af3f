#pragma once
// The sound painter's kit: oscillators, noise, filters and envelopes over plain sample buffers at
// one rate. Every value is a function of the sample index and fixed seeds, so every run makes the
// same samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

/// Mono samples, full scale at +-1.
using Samples = std::vector<float>;

/// Frames in `seconds`, rounded to the nearest.
size_t framesOf(double seconds);
/// The time of frame `n`, in seconds.
inline double timeOf(size_t n) { return double(n) / kSampleRate; }

/// The 12-tone equal-tempered pitch of a MIDI note (69 is A4, 440 Hz).
double noteHz(int midiNote);

/// A sine of exactly `cycles` periods over a loop of `length` frames, at frame `n`. The phase is
/// counted in whole frames, so the last frame leads into the first as any frame into the next.
float loopSine(int64_t cycles, size_t n, size_t length, double phase = 0.0);
/// The whole number of periods over `length` frames nearest to a tone of `hz`.
int64_t loopCycles(double hz, size_t length);

/// White noise in [-1, 1) at index `n`; the same index gives the same value.
float whiteNoise(uint32_t seed, int64_t n);

/// A sine whose pitch may change as it plays: the phase advances by the pitch of each frame.
class Oscillator {
public:
  explicit Oscillator(double phase = 0.0) : mPhase(phase) {}
  float next(double hz);

private:
  double mPhase;
};

/// Two-pole state-variable filter: low-, band- and high-passed outputs of the same input, the band
/// output Q times the input at its centre. The centre may be moved every frame without clicks.
/// This form stays stable with the centre below a sixth of the sample rate and Q of 0.7 or more.
class StateVariableFilter {
public:
  void tune(double centreHz, double q);
  void process(float in);
  float low() const { return float(mLow); }
  float band() const { return float(mBand); }
  float high() const { return float(mHigh); }

private:
  double mCoefficient = 0.0, mDamping = 1.0;
  double mLow = 0.0, mBand = 0.0, mHigh = 0.0;
};

/// One-pole low-pass: a gentle 6 dB per octave above `cutoffHz`.
class OnePoleLowPass {
public:
  void tune(double cutoffHz);
  float process(float in);

private:
  double mCoefficient = 1.0, mState = 0.0;
};

/// Band-passed copy of a looping block: the filter runs over the block twice and the second pass
/// is kept, so it starts in the state the block's end leaves and the result loops as the block
/// does.
Samples bandPassLoop(const Samples& block, double centreHz, double q);
/// Each sample of a looping block less the one before it (the last one before the first): a gentle
/// high-pass that loops as the block does.
Samples differenceLoop(const Samples& block);

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

/// 0 before `attack` starts, a smooth rise to 1 over `attack` seconds, then an exponential decay
/// with time constant `decay`.
float attackDecay(double t, double attack, double decay);
/// A swell: a smooth rise from 0 at t = 0 to 1 at `peakAt`, then a smooth fall to 0 at `length`.
float swell(double t, double peakAt, double length);
/// Sine-shaped fades: in over the first `in` seconds, out over the last `out` seconds.
void fadeEdges(Samples& samples, double in, double out);

/// Takes away what lies below a few hertz (a one-pole DC blocker); for sounds that do not loop.
void blockDc(Samples& samples);
/// Subtracts the mean; a loop stays a loop.
void removeMean(Samples& samples);
/// Scales the samples so that the largest magnitude is at `dbfs` (decibels of full scale, below 0).
void normalisePeak(Samples& samples, double dbfs);

/// The end of every sound that plays once: no DC, a fade over its last `fadeOut` seconds (none at
/// 0) and its peak at `dbfs`.
Samples finishedSound(Samples samples, double fadeOut, double dbfs);
/// The end of every loop: no mean (a loop stays a loop) and its peak at `dbfs`.
Samples finishedLoop(Samples samples, double dbfs);

} // namespace assetgen
