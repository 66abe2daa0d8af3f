/*
 * Converts between linear values and the sRGB curve, and reads images with bilinear filtering. The
 * 8-bit helpers go through the two float transfer functions, which clamp to [0, 1] first, so
 * out-of-range values saturate instead of wrapping.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

glm::vec4 Image::sample(float fx, float fy) const {
  // Texel centres sit at half-integers: with a width of 4, a fraction of 0.5 gives 1.5, an even
  // blend of columns 1 and 2.
  const float x = std::clamp(fx * float(width) - 0.5f, 0.0f, float(width - 1));
  const float y = std::clamp(fy * float(height) - 0.5f, 0.0f, float(height - 1));
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const float tx = x - float(x0), ty = y - float(y0);
  const glm::vec4 top = glm::mix(at(x0, y0), at(x1, y0), tx);
  const glm::vec4 bottom = glm::mix(at(x0, y1), at(x1, y1), tx);
  return glm::mix(top, bottom, ty);
}

float linearToSrgb(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

float srgbToLinear(float encoded) {
  const float v = std::clamp(encoded, 0.0f, 1.0f);
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

glm::vec3 srgb(int r, int g, int b) {
  return {srgbToLinear(float(r) / 255.0f), srgbToLinear(float(g) / 255.0f), srgbToLinear(float(b) / 255.0f)};
}

uint8_t encodeSrgb8(float linear) { return uint8_t(std::lround(linearToSrgb(linear) * 255.0f)); }

} // namespace assetgen
