#pragma once
// Float RGBA images holding linear values, and the sRGB transfer functions used to store them.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace assetgen {

struct Image {
  int width = 0, height = 0;
  std::vector<glm::vec4> texels; // row-major, first row at the top

  Image() = default;
  Image(int w, int h, const glm::vec4& fill = glm::vec4(0)) : width(w), height(h), texels(size_t(w) * size_t(h), fill) {}
  glm::vec4& at(int x, int y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
  const glm::vec4& at(int x, int y) const { return texels[size_t(y) * size_t(width) + size_t(x)]; }
  /// Bilinear lookup with clamped edges, at image fractions (x right, y down).
  glm::vec4 sample(float fx, float fy) const;
};

/// sRGB encoding of a linear value in [0, 1], and its inverse (the GPU's decode).
float linearToSrgb(float linear);
float srgbToLinear(float encoded);
/// A colour written as 0..255 sRGB components, returned as linear values.
glm::vec3 srgb(int r, int g, int b);
/// Encodes a linear value as an 8-bit sRGB byte (rounded).
uint8_t encodeSrgb8(float linear);

} // namespace assetgen
