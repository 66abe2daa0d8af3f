/*
 * Hashes integer lattice coordinates into pseudo-random numbers and blends them into continuous
 * fields. The value noises interpolate between the hashed numbers at the corners of the cell
 * holding the point, and the fractal sums layer those noises at rising frequency. Results depend
 * on the arguments alone, so calls may come in any order.
 */
#include "Noise.h"

#include <cmath>

namespace assetgen {

uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

uint32_t hash(uint32_t seed, int32_t a, int32_t b, int32_t c, int32_t d) {
  // hash32 maps 0 to 0, so without this constant seed 0 at the origin would hash to 0. Chaining
  // the rounds makes argument order matter.
  uint32_t h = hash32(seed ^ 0x9e3779b9U);
  h = hash32(h ^ uint32_t(a));
  h = hash32(h ^ uint32_t(b) * 0x85ebca6bU);
  h = hash32(h ^ uint32_t(c) * 0xc2b2ae35U);
  h = hash32(h ^ uint32_t(d) * 0x27d4eb2fU);
  return h;
}

float hashUnit(uint32_t seed, int32_t a, int32_t b, int32_t c, int32_t d) {
  // Keeping 24 bits makes the float conversion exact, so the largest result is 16777215/16777216;
  // converting all 32 bits could round up to 1.
  return float(hash(seed, a, b, c, d) >> 8) * (1.0f / 16777216.0f);
}

namespace {
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

float valueNoise2(uint32_t seed, float x, float y) {
  // Floor, unlike truncation, keeps cells uniform below zero: x = -0.25 lies in cell -1 at
  // fraction 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float a = hashUnit(seed, ix, iy), b = hashUnit(seed, ix + 1, iy);
  const float c = hashUnit(seed, ix, iy + 1), d = hashUnit(seed, ix + 1, iy + 1);
  return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float valueNoise3(uint32_t seed, float x, float y, float z) {
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = int(fx), iy = int(fy), iz = int(fz);
  const float tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
  float layer[2];
  for (int k = 0; k < 2; ++k) {
    const float a = hashUnit(seed, ix, iy, iz + k), b = hashUnit(seed, ix + 1, iy, iz + k);
    const float c = hashUnit(seed, ix, iy + 1, iz + k), d = hashUnit(seed, ix + 1, iy + 1, iz + k);
    layer[k] = lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
  }
  return lerp(layer[0], layer[1], tz);
}

float fbm2(uint32_t seed, float x, float y, int octaves) {
  float sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // A new seed per octave keeps the layers from repeating one lattice pattern. At least one
    // octave is needed, or total stays 0.
    sum += amplitude * valueNoise2(seed + uint32_t(o) * 1013U, x, y);
    total += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
  }
  return sum / total;
}

float fbm3(uint32_t seed, float x, float y, float z, int octaves) {
  float sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * valueNoise3(seed + uint32_t(o) * 1013U, x, y, z);
    total += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
    z *= 2.0f;
  }
  return sum / total;
}

} // namespace assetgen
