// The twelve sounds. Each recipe sets its own peak; the game sets how loud each one plays. Noise
// comes from fixed seeds, one per sound, so every run writes the same samples.
#include "Sounds.h"

#include "Noise.h"

#include <array>
#include <cmath>
#include <utility>

namespace assetgen {

namespace {
Samples noiseBlock(uint32_t seed, size_t length) {
  Samples block(length);
  for (size_t n = 0; n < length; ++n) block[n] = whiteNoise(seed, int64_t(n));
  return block;
}

// Scales the samples to a root-mean-square level, so that a noise can be mixed at a known share
// whatever its filter left of it.
void scaleToRms(Samples& samples, float rms) {
  double sum = 0.0;
  for (const float s : samples) sum += double(s) * s;
  const double current = std::sqrt(sum / double(samples.size()));
  if (current == 0.0) return;
  for (float& s : samples) s *= float(rms / current);
}

// One mode of a struck body: its pitch over the strike's, its share and its time constant.
struct Partial {
  double ratio;
  float amplitude;
  double decay;
};

// Adds a strike at `start` seconds: every partial starts at once after a quick rise and dies at
// its own rate.
void strike(Samples& out, double start, double hz, const std::vector<Partial>& partials, double attack, float gain) {
  for (size_t n = framesOf(start); n < out.size(); ++n) {
    const double t = timeOf(n) - start;
    double sum = 0.0;
    for (const Partial& p : partials) sum += p.amplitude * std::sin(kTwoPi * p.ratio * hz * t) * attackDecay(t, attack, p.decay);
    out[n] += gain * float(sum);
  }
}

// The main thrust: a hum on 55 Hz and five harmonics above it, throbbing six times a second, over
// a little rumble of band-passed noise. Every tone is a whole number of hertz and the rumble is
// filtered round its one-second block, so the second loops without a seam.
Samples engineLoop() {
  const size_t length = framesOf(1.0);
  struct Harmonic {
    int64_t cycles;
    float amplitude;
    double phase;
  };
  const Harmonic harmonics[] = {{55, 1.0f, 0.0}, {110, 0.7f, 1.3}, {165, 0.45f, 2.1},
                                {220, 0.28f, 0.4}, {275, 0.16f, 2.9}, {330, 0.09f, 1.7}};
  Samples rumble = bandPassLoop(noiseBlock(101, length), 180.0, 1.5);
  scaleToRms(rumble, 0.15f);
  Samples out(length);
  for (size_t n = 0; n < length; ++n) {
    float hum = 0.0f;
    for (const Harmonic& h : harmonics) hum += h.amplitude * loopSine(h.cycles, n, length, h.phase);
    const float throb = 1.0f + 0.12f * loopSine(6, n, length);
    out[n] = hum * throb + rumble[n];
  }
  return finishedLoop(std::move(out), -3.0);
}

// The side thrusters: a hiss of noise band-passed round 4 kHz with some of its brightest part,
// wavering three times a second. The noise is one looping block, filtered round itself.
Samples sideHissLoop() {
  const size_t length = framesOf(1.0);
  const Samples white = noiseBlock(202, length);
  Samples hiss = bandPassLoop(white, 4000.0, 0.9);
  Samples air = differenceLoop(white);
  scaleToRms(hiss, 1.0f);
  scaleToRms(air, 0.3f);
  Samples out(length);
  for (size_t n = 0; n < length; ++n) out[n] = (hiss[n] + air[n]) * (1.0f + 0.08f * loopSine(3, n, length));
  return finishedLoop(std::move(out), -4.0);
}

// A roll's puff: noise through a band that slides from 2.2 kHz down to 1 kHz, with some of what
// lies below the band for breath; a rise of 6 ms and a decay of 50 ms.
Samples rollBurst() {
  const double seconds = 0.25;
  Samples out(framesOf(seconds));
  StateVariableFilter filter;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = timeOf(n);
    filter.tune(2200.0 * std::pow(1000.0 / 2200.0, t / seconds), 1.2);
    filter.process(whiteNoise(303, int64_t(n)));
    out[n] = (filter.band() + 0.5f * filter.low()) * attackDecay(t, 0.006, 0.05);
  }
  return finishedSound(std::move(out), 0.02, -3.0);
}

// The brake: noise through a band whose centre falls from 4.5 kHz to 300 Hz, swelling to its
// loudest at 0.22 s and fading out. A band passes less of the noise the lower it lies: a quarter
// power of the fall makes up for part of that, so the whoosh stays full as it darkens.
Samples brakeWhoosh() {
  const double seconds = 0.7;
  Samples out(framesOf(seconds));
  StateVariableFilter filter;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = timeOf(n);
    const double centre = 4500.0 * std::pow(300.0 / 4500.0, t / seconds);
    filter.tune(centre, 1.5);
    filter.process(whiteNoise(404, int64_t(n)));
    out[n] = filter.band() * float(std::pow(4500.0 / centre, 0.25)) * swell(t, 0.22, seconds);
  }
  return finishedSound(std::move(out), 0.0, -3.0);
}

// A hit on metal: the first modes of a struck plate over 300 Hz (inharmonic, the higher ones dying
// sooner), all at full strength within half a millisecond, and a click of bright noise 4 ms long.
Samples impact() {
  const double seconds = 0.6;
  Samples out(framesOf(seconds), 0.0f);
  strike(out, 0.0, 300.0, {{1.0, 1.0f, 0.16}, {2.76, 0.6f, 0.09}, {5.40, 0.4f, 0.05}, {8.93, 0.25f, 0.03}}, 0.0005, 1.0f);
  for (size_t n = 0; n < out.size(); ++n) {
    const float bright = whiteNoise(505, int64_t(n)) - whiteNoise(505, int64_t(n) - 1);
    out[n] += 0.8f * bright * attackDecay(timeOf(n), 0.0003, 0.004);
  }
  return finishedSound(std::move(out), 0.03, -1.5);
}

// A container breaking up: crackles of noise that crowd the first moments and thin out, each
// later one quieter, kept above 1.2 kHz; a thud falling from 90 to 45 Hz; and a dull body of
// low-passed noise.
Samples crunch() {
  const double seconds = 0.8;
  const size_t length = framesOf(seconds);
  Samples crackles(length, 0.0f);
  Random random(606);
  for (uint32_t k = 0; k < 48; ++k) {
    const double start = 0.55 * std::pow(double(random.next()), 2.0);
    const double decay = random.range(0.002f, 0.012f);
    const float gain = random.range(0.4f, 1.0f) * float(std::exp(-start / 0.25));
    const size_t first = framesOf(start);
    for (size_t i = 0; i < framesOf(6.0 * decay) && first + i < length; ++i)
      crackles[first + i] += gain * whiteNoise(607 + k, int64_t(i)) * float(std::exp(-timeOf(i) / decay));
  }
  StateVariableFilter bright;
  bright.tune(1200.0, 0.8);
  Oscillator thud;
  OnePoleLowPass dull;
  dull.tune(300.0);
  Samples out(length);
  for (size_t n = 0; n < length; ++n) {
    const double t = timeOf(n);
    bright.process(crackles[n]);
    const float low = thud.next(45.0 + 45.0 * std::exp(-t / 0.08)) * attackDecay(t, 0.002, 0.12);
    const float body = dull.process(whiteNoise(699, int64_t(n))) * attackDecay(t, 0.002, 0.06);
    out[n] = 0.9f * bright.high() + low + 4.0f * body;
  }
  return finishedSound(std::move(out), 0.03, -2.0);
}

// The ship destroyed: a boom of noise under two low-passes whose cut-off slides from 2.4 kHz down
// to 120 Hz as it dies away over a second and more, and a sine dropping from 85 to 28 Hz beneath.
Samples explosion() {
  const double seconds = 1.8;
  Samples out(framesOf(seconds));
  OnePoleLowPass first, second;
  Oscillator drop;
  for (size_t n = 0; n < out.size(); ++n) {
    const double t = timeOf(n);
    const double cutoff = 120.0 + 2300.0 * std::exp(-t / 0.25);
    first.tune(cutoff);
    second.tune(cutoff);
    // The low-passes keep less of the noise the lower they cut: the square root of the cut-off
    // makes up for that, so the boom's loudness follows its envelope.
    const float boom = second.process(first.process(whiteNoise(707, int64_t(n)))) * float(std::sqrt(2420.0 / cutoff));
    const float sine = drop.next(28.0 + 57.0 * std::exp(-t / 0.35));
    out[n] = 2.5f * boom * attackDecay(t, 0.006, 0.5) + 0.7f * sine * attackDecay(t, 0.01, 0.55);
  }
  return finishedSound(std::move(out), 0.15, -1.5);
}

// A lost flight: E4, D4, C4 and a long A3, down the scale of A minor to its root, each note a sine
// with a little of its second and third harmonics, rising over 30 ms.
Samples lossSting() {
  const double seconds = 2.0;
  struct Note {
    int midi;
    double start, decay;
  };
  const Note notes[] = {{64, 0.0, 0.35}, {62, 0.32, 0.35}, {60, 0.64, 0.4}, {57, 0.96, 0.6}};
  Samples out(framesOf(seconds), 0.0f);
  for (const Note& note : notes) {
    const double hz = noteHz(note.midi);
    for (size_t n = framesOf(note.start); n < out.size(); ++n) {
      const double u = timeOf(n) - note.start;
      const double phase = kTwoPi * hz * u;
      const double tone = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
      out[n] += float(tone) * attackDecay(u, 0.03, note.decay);
    }
  }
  return finishedSound(std::move(out), 0.25, -4.0);
}

// The finish: one bell on A5, with its octave, twelfth and a slightly sharp double octave, the
// higher ones dying sooner.
Samples chime() {
  const double seconds = 1.8;
  Samples out(framesOf(seconds), 0.0f);
  strike(out, 0.0, noteHz(81), {{1.0, 1.0f, 0.7}, {2.0, 0.4f, 0.45}, {3.0, 0.2f, 0.3}, {4.2, 0.08f, 0.2}}, 0.002, 1.0f);
  return finishedSound(std::move(out), 0.2, -3.0);
}

// A new best: the finish's bell with more and stronger upper partials, struck on A5 and then, 0.12 s
// apart, on the fifth and the octave above.
Samples chimeBest() {
  const double seconds = 2.0;
  const std::vector<Partial> partials = {{1.0, 1.0f, 0.8}, {2.0, 0.5f, 0.5},  {3.0, 0.32f, 0.35},
                                         {4.2, 0.2f, 0.25}, {5.4, 0.14f, 0.18}, {6.8, 0.1f, 0.12}};
  Samples out(framesOf(seconds), 0.0f);
  strike(out, 0.0, noteHz(81), partials, 0.002, 0.8f);
  strike(out, 0.12, noteHz(88), partials, 0.002, 0.8f);
  strike(out, 0.24, noteHz(93), partials, 0.002, 1.0f);
  return finishedSound(std::move(out), 0.2, -3.0);
}

// The ghost: two sines on 330 and 331 Hz beating once a second, and a faint partial a twelfth up.
// Two seconds hold whole periods of all three. Faint: the ghost only keeps the player company.
Samples ghostHumLoop() {
  const size_t length = framesOf(2.0);
  const int64_t low = loopCycles(330.0, length), high = loopCycles(331.0, length), airy = loopCycles(990.5, length);
  Samples out(length);
  for (size_t n = 0; n < length; ++n)
    out[n] = 0.5f * loopSine(low, n, length) + 0.5f * loopSine(high, n, length, 0.7) + 0.08f * loopSine(airy, n, length, 1.9);
  return finishedLoop(std::move(out), -10.0);
}

// The music: four pad chords of five seconds each (A minor, F, C, G, each over its bass), every
// note a sine with a softer one a twentieth of a hertz above (a slow chorus that never cancels)
// and a little of its octave. Each pitch is rounded to whole periods over the 20 s loop, and the chords cross-fade
// over 2.5 s on a circle of time, so the last chord fades into the first as into any other.
Samples musicLoop() {
  constexpr int kChords = 4;
  const double slot = 5.0, fade = 2.5, loopSeconds = slot * kChords;
  const size_t length = framesOf(loopSeconds);
  const std::array<std::array<int, 4>, kChords> chords = {{{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}}};
  const std::array<float, 4> shares = {0.8f, 0.45f, 0.4f, 0.35f}; // the bass first, the top note softest
  Samples out(length, 0.0f);
  for (int c = 0; c < kChords; ++c) {
    for (size_t v = 0; v < 4; ++v) {
      const int64_t cycles = loopCycles(noteHz(chords[size_t(c)][v]), length);
      const double phase = kTwoPi * hashUnit(808, c, int32_t(v));
      for (size_t n = 0; n < length; ++n) {
        // Distance from the slot's middle, round the circle of the loop.
        double away = std::fmod(timeOf(n) - (c + 0.5) * slot + 1.5 * loopSeconds, loopSeconds) - 0.5 * loopSeconds;
        away = std::fabs(away);
        const double into = (away - (0.5 * slot - 0.5 * fade)) / fade;
        if (into >= 1.0) continue;
        // Equal power across a fade: cos here and the neighbour's sin sum to a steady level.
        const float gain = into <= 0.0 ? 1.0f : float(std::cos(0.25 * kTwoPi * into));
        const float voice = 0.65f * loopSine(cycles, n, length, phase) + 0.35f * loopSine(cycles + 1, n, length, phase + 2.0) +
                            0.12f * loopSine(2 * cycles, n, length, phase + 1.0);
        out[n] += shares[v] * gain * voice;
      }
    }
  }
  // A slow breath, three times round the loop.
  for (size_t n = 0; n < length; ++n) out[n] *= 1.0f + 0.1f * loopSine(3, n, length);
  return finishedLoop(std::move(out), -6.0);
}
} // namespace

const std::vector<SoundRecipe>& soundRecipes() {
  static const std::vector<SoundRecipe> recipes = {
      {"engine_loop", engineLoop}, {"side_hiss_loop", sideHissLoop}, {"roll_burst", rollBurst},
      {"brake_whoosh", brakeWhoosh}, {"impact", impact},             {"crunch", crunch},
      {"explosion", explosion},      {"loss_sting", lossSting},       {"chime", chime},
      {"chime_best", chimeBest},     {"ghost_hum_loop", ghostHumLoop}, {"music_loop", musicLoop},
  };
  return recipes;
}

} // namespace assetgen
