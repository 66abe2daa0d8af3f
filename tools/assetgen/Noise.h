#pragma once
// Deterministic noise for the texture painters and the sky: integer hashing only, no global
// state, so every run (and every thread) produces the same values.
#include <cstdint>

namespace assetgen {

/// 32-bit avalanche hash of an integer.
uint32_t hash32(uint32_t x);
/// Hash of up to four integers mixed with a seed.
uint32_t hash(uint32_t seed, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0);
/// The hash mapped to [0, 1).
float hashUnit(uint32_t seed, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0);

/// Smoothly interpolated lattice noise in [0, 1].
float valueNoise2(uint32_t seed, float x, float y);
float valueNoise3(uint32_t seed, float x, float y, float z);
/// Sums of octaves (frequency doubling, amplitude halving), normalised to [0, 1].
float fbm2(uint32_t seed, float x, float y, int octaves);
float fbm3(uint32_t seed, float x, float y, float z, int octaves);

/// Small counter-based random stream for placing features (seeded, reproducible).
class Random {
public:
  explicit Random(uint32_t seed) : mSeed(seed) {}
  float next() { return hashUnit(mSeed, mCounter++); }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
  int rangeInt(int lo, int hiInclusive) {
    int v = lo + int(next() * float(hiInclusive - lo + 1));
    return v > hiInclusive ? hiInclusive : v;
  }

private:
  uint32_t mSeed;
  int32_t mCounter = 0;
};

} // namespace assetgen
