#pragma once
// Small building blocks shared by the texture painters: shaping functions, panel seams, rivets,
// stripes and grime, all pure functions of the cell coordinates and a seed.
#include "Noise.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

inline float saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = saturate((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
/// 1 inside [lo, hi] with soft edges of `soft`, 0 outside.
inline float band(float x, float lo, float hi, float soft) {
  return smoothstep(lo - soft, lo + soft, x) * (1.0f - smoothstep(hi - soft, hi + soft, x));
}
inline float fract(float x) { return x - std::floor(x); }
inline float step(float edge, float x) { return x < edge ? 0.0f : 1.0f; }

/// Groove profile of panel seams on a grid of `nx` x `ny` panels whose rows are staggered:
/// 1 in a seam, 0 on a plate. `width` is the seam half-width in panel units.
inline float panelSeams(float s, float t, float nx, float ny, float width, uint32_t seed) {
  const float row = std::floor(t * ny);
  const float shift = hashUnit(seed, int(row)) * 0.6f;
  const float u = s * nx + shift, v = t * ny;
  const float du = std::min(fract(u), 1.0f - fract(u));
  const float dv = std::min(fract(v), 1.0f - fract(v));
  return 1.0f - smoothstep(width * 0.5f, width, std::min(du, dv));
}

/// Index of the panel containing (s, t) on the staggered grid of panelSeams, for per-panel tints.
inline int panelId(float s, float t, float nx, float ny, uint32_t seed) {
  const float row = std::floor(t * ny);
  const float shift = hashUnit(seed, int(row)) * 0.6f;
  return int(std::floor(s * nx + shift)) * 131 + int(row);
}

/// Round rivet heads along the edges of a grid of `nx` x `ny` panels: 0..1 dome height.
inline float rivets(float s, float t, float nx, float ny, float spacing, float radius) {
  const float u = s * nx, v = t * ny;
  const float du = std::min(fract(u), 1.0f - fract(u)), dv = std::min(fract(v), 1.0f - fract(v));
  float best = 1e9f;
  // Rivet rows run a little inside each panel edge.
  const float inset = 0.06f;
  if (std::fabs(du - inset) < radius * 2.0f) {
    const float along = fract(v / spacing) - 0.5f;
    best = std::min(best, std::hypot(du - inset, along * spacing));
  }
  if (std::fabs(dv - inset) < radius * 2.0f) {
    const float along = fract(u / spacing) - 0.5f;
    best = std::min(best, std::hypot(dv - inset, along * spacing));
  }
  const float r = best / radius;
  return r < 1.0f ? std::sqrt(1.0f - r * r) : 0.0f;
}

/// Dirt and wear: low-frequency blotches in 0..1.
inline float grime(uint32_t seed, float s, float t, float scale) {
  return smoothstep(0.45f, 0.8f, fbm2(seed, s * scale, t * scale, 4));
}

/// Thin random scratches: 1 on a scratch.
inline float scratches(uint32_t seed, float s, float t, float density) {
  const float n = valueNoise2(seed, s * density * 0.3f, t * density * 6.0f);
  return smoothstep(0.93f, 0.97f, n) * smoothstep(0.4f, 0.7f, valueNoise2(seed + 7, s * 4.0f, t * 4.0f));
}

inline glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

} // namespace assetgen::paint
