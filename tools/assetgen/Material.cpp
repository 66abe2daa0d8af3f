/*
 * Paints the maps of a texture set in two passes over the texels. The first asks the owning cell's
 * painter, or the background, for a surface, stores its clamped colour and factors, and keeps
 * height, base occlusion and owner in side arrays. The second derives normals and final occlusion
 * from those arrays. The passes cannot be merged, since a texel's normal and cavity read
 * neighbours to the right and below, whose heights must already be known.
 */
#include "Material.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
glm::vec3 clampAlbedo(const glm::vec3& c) {
  // The limits are decoded because c is linear. Channels are clamped separately, so pure black
  // comes out as the grey of sRGB 30.
  const float lo = srgbToLinear(30.0f / 255.0f), hi = srgbToLinear(240.0f / 255.0f);
  return glm::clamp(c, glm::vec3(lo), glm::vec3(hi));
}

// Mean of a square window around every texel (summed-area table), for the cavity term.
std::vector<float> boxMean(const std::vector<float>& h, int w, int ht, int radius) {
  // The extra row and column of zeros spare the sums a border test. Doubles keep precision when
  // large totals are subtracted.
  std::vector<double> sum(size_t(w + 1) * size_t(ht + 1), 0.0);
  auto S = [&](int x, int y) -> double& { return sum[size_t(y) * size_t(w + 1) + size_t(x)]; };
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x) S(x + 1, y + 1) = h[size_t(y) * size_t(w) + size_t(x)] + S(x, y + 1) + S(x + 1, y) - S(x, y);
  std::vector<float> mean(h.size());
  for (int y = 0; y < ht; ++y) {
    for (int x = 0; x < w; ++x) {
      // The window is cut at the image's edges and divided by its real area: with radius 3 a
      // corner averages 4 x 4 texels, an inner texel 7 x 7.
      const int x0 = std::max(0, x - radius), x1 = std::min(w, x + radius + 1);
      const int y0 = std::max(0, y - radius), y1 = std::min(ht, y + radius + 1);
      const double total = S(x1, y1) - S(x0, y1) - S(x1, y0) + S(x0, y0);
      mean[size_t(y) * size_t(w) + size_t(x)] = float(total / double((x1 - x0) * (y1 - y0)));
    }
  }
  return mean;
}
} // namespace

TextureSet paintSet(const std::string& name, const std::string& prefix, int width, int height,
                    const std::vector<PaintCell>& cells, const Painter& background, const PaintOptions& options) {
  TextureSet set;
  set.name = name;
  set.prefix = prefix;
  set.albedo = Image(width, height);
  set.normal = Image(width, height);
  set.metallic = Image(width, height);
  set.roughness = Image(width, height);
  set.ao = Image(width, height);
  set.emit = Image(width, height);

  std::vector<float> heights(size_t(width) * size_t(height));
  std::vector<int> cellOf(heights.size(), -1);
  std::vector<float> baseAo(heights.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float fx = (float(x) + 0.5f) / float(width), fy = (float(y) + 0.5f) / float(height);
      Surface surface;
      int owner = -1;
      for (size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].cell.contains(fx, fy)) {
          owner = int(c);
          break;
        }
      }
      if (owner >= 0) {
        float s, t;
        cells[size_t(owner)].cell.local(fx, fy, s, t);
        surface = cells[size_t(owner)].painter(s, t);
      } else {
        // The background gets coordinates of the whole image, flipped so that its t runs upwards
        // as in a cell.
        surface = background(fx, 1.0f - fy);
      }
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      cellOf[i] = owner;
      heights[i] = surface.height;
      baseAo[i] = surface.ao;
      set.albedo.at(x, y) = glm::vec4(clampAlbedo(surface.albedo), std::clamp(surface.alpha, 0.0f, 1.0f));
      set.metallic.at(x, y) = glm::vec4(glm::vec3(std::clamp(surface.metallic, 0.0f, 1.0f)), 1.0f);
      set.roughness.at(x, y) = glm::vec4(glm::vec3(std::clamp(surface.roughness, 0.02f, 1.0f)), 1.0f);
      set.emit.at(x, y) = glm::vec4(glm::clamp(surface.emit, glm::vec3(0), glm::vec3(1)), 1.0f);
    }
  }

  // Normals from the height field, never differencing across a cell border.
  auto heightAt = [&](int x, int y, int owner, float fallback) {
    // A neighbour outside the image or cell counts as level with the texel itself. With h = 0.2,
    // 0.4 to the right and a border to the left, dx is 0.5 * (0.4 - 0.2) = 0.1.
    if (x < 0 || y < 0 || x >= width || y >= height) return fallback;
    const size_t i = size_t(y) * size_t(width) + size_t(x);
    return cellOf[i] == owner ? heights[i] : fallback;
  };
  const std::vector<float> mean = boxMean(heights, width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      const int owner = cellOf[i];
      const float h = heights[i];
      const float dx = 0.5f * (heightAt(x + 1, y, owner, h) - heightAt(x - 1, y, owner, h));
      // +v (tangent y) points to the image's top, i.e. to the previous row.
      const float dv = 0.5f * (heightAt(x, y - 1, owner, h) - heightAt(x, y + 1, owner, h));
      const glm::vec3 n = glm::normalize(glm::vec3(-dx * options.bumpStrength, -dv * options.bumpStrength, 1.0f));
      set.normal.at(x, y) = glm::vec4(n * 0.5f + 0.5f, 1.0f);
      // Only texels below their surroundings darken: mean 0.5, height 0.4 and strength 3 give 0.3,
      // leaving 70% of the painter's occlusion value.
      const float cavity = std::max(0.0f, mean[i] - h) * options.cavityStrength;
      set.ao.at(x, y) = glm::vec4(glm::vec3(std::clamp(baseAo[i] * (1.0f - cavity), 0.15f, 1.0f)), 1.0f);
    }
  }
  return set;
}

} // namespace assetgen
