/*
 * Renders the ship at several times the icon size and averages the samples down to a PNG with
 * antialiased, transparent edges. writeIcon builds a camera basis from one viewing direction, gets
 * the large picture from renderMeshRgba, then reduces each square of samples to one pixel.
 */
#include "Icon.h"

#include "Image.h"
#include "MeshPreview.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

namespace assetgen {

namespace {
constexpr int kSupersampling = 4;
} // namespace

bool writeIcon(const std::string& path, const Mesh& ship, const TextureSet& textures, int size) {
  // From above, behind and to the left of the ship (nose along +X, up +Y): the nose points to the
  // top right and the engines' glow shows. Lit from over the viewer's shoulder.
  const glm::vec3 forward = glm::normalize(glm::vec3(0.45f, -0.7f, -0.55f));
  const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
  // right and forward are perpendicular unit vectors, so this cross product is an up vector of
  // unit length.
  PreviewView view{"", right, glm::cross(right, forward)};
  view.width = view.height = size * kSupersampling;
  const glm::vec3 light = glm::normalize(forward + glm::vec3(0.3f, -0.6f, 0.2f));
  const std::vector<uint8_t> large = renderMeshRgba(ship, &textures, light, view);

  std::vector<uint8_t> icon(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 colour(0.0f);
      int covered = 0;
      for (int sy = 0; sy < kSupersampling; ++sy) {
        for (int sx = 0; sx < kSupersampling; ++sx) {
          const size_t at = (size_t(y * kSupersampling + sy) * size_t(view.width) + size_t(x * kSupersampling + sx)) * 4;
          // Empty samples are left out of the colour mean, so the background does not darken the
          // outline; they lower only the alpha.
          if (large[at + 3] == 0) continue;
          colour += glm::vec3(srgbToLinear(large[at] / 255.0f), srgbToLinear(large[at + 1] / 255.0f),
                              srgbToLinear(large[at + 2] / 255.0f));
          ++covered;
        }
      }
      uint8_t* pixel = &icon[(size_t(y) * size_t(size) + size_t(x)) * 4];
      if (covered > 0) {
        colour /= float(covered);
        pixel[0] = encodeSrgb8(colour.r);
        pixel[1] = encodeSrgb8(colour.g);
        pixel[2] = encodeSrgb8(colour.b);
        // Coverage becomes alpha, rounded to nearest: 8 of 16 samples give (2040 + 8) / 16 = 128.
        // Pixels with no covered sample keep the vector's zeros and stay fully transparent.
        pixel[3] = uint8_t((covered * 255 + kSupersampling * kSupersampling / 2) / (kSupersampling * kSupersampling));
      }
    }
  }
  return stbi_write_png(path.c_str(), size, size, 4, icon.data(), size * 4) != 0;
}

} // namespace assetgen
