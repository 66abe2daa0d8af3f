#include "Sky.h"

#include "Noise.h"
#include "PaintKit.h"

#include <cmath>

namespace assetgen {

namespace {
using namespace paint;

// Stars on a lattice of cells around the sphere of radius `cellsPerUnit`: each cell may hold one
// star at a jittered point. Only points within 0.4 cells of the sphere count, and a star's light
// ends 0.55 cells (tangentially) from it, so every direction that a star lights finds the star's
// cell among the 27 cells around its own: the result is one continuous function of the direction,
// whichever face asks.
glm::vec3 starLayer(const glm::vec3& d, float cellsPerUnit, float density, float size, float gain, uint32_t seed) {
  const glm::vec3 p = d * cellsPerUnit;
  const glm::ivec3 base(int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z)));
  glm::vec3 sum(0);
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const glm::ivec3 c = base + glm::ivec3(dx, dy, dz);
        if (hashUnit(seed, c.x, c.y, c.z) > density) continue;
        const glm::vec3 jitter(hashUnit(seed + 1, c.x, c.y, c.z), hashUnit(seed + 2, c.x, c.y, c.z),
                               hashUnit(seed + 3, c.x, c.y, c.z));
        const glm::vec3 point = glm::vec3(c) + jitter;
        const float radius = glm::length(point);
        if (std::fabs(radius - cellsPerUnit) > 0.4f) continue;
        const glm::vec3 star = point / radius;
        const float cosAngle = glm::dot(star, d);
        if (cosAngle < 0.99f) continue;
        // The chord between the two unit vectors: for these tiny angles it equals the angle and,
        // unlike 1 - cos, keeps its precision in single floats.
        const float angle = glm::length(star - d);
        const float window = smoothstep(0.55f / cellsPerUnit, 0.3f / cellsPerUnit, angle);
        // Brightness follows a steep power law: many faint stars, a few bright ones.
        const float magnitude = std::pow(hashUnit(seed + 4, c.x, c.y, c.z), 8.0f);
        const float spread = size * (0.6f + 1.2f * magnitude);
        const float intensity = window * gain * (0.15f + 2.5f * magnitude) * std::exp(-(angle * angle) / (spread * spread));
        // Colour temperature from orange-ish to blue-white.
        const float temperature = hashUnit(seed + 5, c.x, c.y, c.z);
        const glm::vec3 colour = temperature < 0.2f   ? glm::vec3(1.0f, 0.75f, 0.5f)
                                 : temperature < 0.6f ? glm::vec3(1.0f, 0.95f, 0.88f)
                                                      : glm::vec3(0.75f, 0.85f, 1.0f);
        sum += colour * intensity;
      }
    }
  }
  return sum;
}

glm::vec3 nebula(const glm::vec3& d) {
  // Domain-warped noise, concentrated in a band tilted across the sky.
  const glm::vec3 warp(fbm3(901, d.x * 2.0f, d.y * 2.0f, d.z * 2.0f, 3), fbm3(902, d.x * 2.0f + 5.0f, d.y * 2.0f, d.z * 2.0f, 3),
                       fbm3(903, d.x * 2.0f, d.y * 2.0f + 5.0f, d.z * 2.0f, 3));
  const glm::vec3 q = d * 2.5f + warp * 1.5f;
  const float cloud = fbm3(904, q.x, q.y, q.z, 5);
  const float detail = fbm3(905, q.x * 3.0f, q.y * 3.0f, q.z * 3.0f, 4);
  const glm::vec3 bandNormal = glm::normalize(glm::vec3(0.35f, 0.5f, -0.8f));
  const float bandFactor = std::exp(-std::pow(glm::dot(d, bandNormal) / 0.45f, 2.0f));
  const float density = smoothstep(0.42f, 0.75f, cloud) * (0.35f + 0.65f * bandFactor);
  const float dust = smoothstep(0.55f, 0.75f, detail);
  const glm::vec3 violet(0.16f, 0.04f, 0.22f), teal(0.02f, 0.12f, 0.16f), rose(0.22f, 0.05f, 0.08f);
  const glm::vec3 tint = mix(mix(violet, teal, smoothstep(0.3f, 0.7f, warp.x)), rose, smoothstep(0.55f, 0.8f, warp.z) * 0.6f);
  return tint * density * (0.55f + 0.45f * dust) + tint * 0.15f * bandFactor;
}
} // namespace

glm::vec3 sunDirection() { return glm::normalize(glm::vec3(-0.1f, 1.0f, 1.0f)); }

glm::vec3 skyColour(const glm::vec3& direction) {
  const glm::vec3 d = glm::normalize(direction);
  glm::vec3 colour(0.004f, 0.005f, 0.010f);
  colour += nebula(d);
  // Stars dim where the nebula is dense (dust), and vanish in the sun's glare.
  const float glare = smoothstep(0.995f, 0.9f, glm::dot(d, sunDirection()));
  colour += starLayer(d, 70.0f, 0.22f, 0.0034f, 0.6f, 911) * glare;
  colour += starLayer(d, 160.0f, 0.06f, 0.0026f, 0.3f, 921) * glare;
  // The sun: a white-hot disc, a warm glow and a wide faint halo.
  const float cosSun = glm::clamp(glm::dot(d, sunDirection()), -1.0f, 1.0f);
  const float angle = std::acos(cosSun);
  const float disc = 1.0f - smoothstep(0.025f, 0.035f, angle);
  const glm::vec3 warm(1.0f, 0.86f, 0.62f);
  colour += glm::vec3(1.0f, 0.98f, 0.94f) * disc * 4.0f;
  colour += warm * (0.9f * std::exp(-angle * 14.0f) + 0.22f * std::exp(-angle * 3.5f) + 0.05f * std::exp(-angle * 1.2f));
  return glm::clamp(colour, glm::vec3(0.0f), glm::vec3(1.0f));
}

glm::vec3 cubeFaceDirection(int face, float s, float t) {
  const float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
  switch (face) {
  case 0: return glm::normalize(glm::vec3(1.0f, -tc, -sc));
  case 1: return glm::normalize(glm::vec3(-1.0f, -tc, sc));
  case 2: return glm::normalize(glm::vec3(sc, 1.0f, tc));
  case 3: return glm::normalize(glm::vec3(sc, -1.0f, -tc));
  case 4: return glm::normalize(glm::vec3(sc, -tc, 1.0f));
  default: return glm::normalize(glm::vec3(-sc, -tc, -1.0f));
  }
}

Image renderSkyFace(int face, int size) {
  Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const glm::vec3 d = cubeFaceDirection(face, (float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
      image.at(x, y) = glm::vec4(skyColour(d), 1.0f);
    }
  }
  return image;
}

} // namespace assetgen
