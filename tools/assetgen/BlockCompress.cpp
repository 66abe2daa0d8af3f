/*
 * Turns an image into a block-compressed mip chain held in one byte vector. encodeTexture goes
 * from the largest level to the smallest, has boxFilter shrink the original image for each, and
 * passes the result to compressLevel, which appends its blocks to the shared data. Filtering works
 * on linear floats; sRGB bytes appear only when a block is gathered.
 */
#include "BlockCompress.h"

#include <stb/stb_dxt.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

// 1024 x 256 gives 11 levels: the longer side is halved ten times before it reaches 1.
int fullMipCount(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size >>= 1) ++levels;
  return levels;
}

namespace {
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

Image boxFilter(const Image& full, int width, int height, MapKind kind) {
  if (width == full.width && height == full.height) return full;
  // Both divisions are exact because the sizes are powers of two. The footprint stops being square
  // once the shorter side has reached 1: 1024 x 256 reduced to 2 x 1 averages 512 x 256 texels.
  const int fx = full.width / width, fy = full.height / height;
  const float weight = 1.0f / float(fx * fy);
  Image level(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      glm::vec4 sum(0);
      for (int j = 0; j < fy; ++j)
        for (int i = 0; i < fx; ++i) sum += full.at(x * fx + i, y * fy + j);
      glm::vec4 mean = sum * weight;
      if (kind == MapKind::Normal) {
        // Averaging unit vectors shortens them, so the mean is unpacked to -1..1, rescaled and
        // packed again. Normals that cancel out leave no direction and become +Z.
        const glm::vec3 n = glm::vec3(mean) * 2.0f - 1.0f;
        const float length = glm::length(n);
        mean = glm::vec4(length > 1e-6f ? (n / length) * 0.5f + 0.5f : glm::vec3(0.5f, 0.5f, 1.0f), 1.0f);
      }
      level.at(x, y) = mean;
    }
  }
  return level;
}

void compressLevel(const Image& level, BlockFormat format, std::vector<uint8_t>& out) {
  const int blocksX = std::max(1, (level.width + 3) / 4), blocksY = std::max(1, (level.height + 3) / 4);
  const int blockBytes = format == BlockFormat::BC1 ? 8 : 16;
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      unsigned char rgba[64];
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          // Levels smaller than a block repeat their edge texels.
          const int x = std::min(bx * 4 + i, level.width - 1), y = std::min(by * 4 + j, level.height - 1);
          const glm::vec4& t = level.at(x, y);
          unsigned char* px = rgba + (j * 4 + i) * 4;
          px[0] = encodeSrgb8(t.r);
          px[1] = encodeSrgb8(t.g);
          px[2] = encodeSrgb8(t.b);
          px[3] = format == BlockFormat::BC3 ? uint8_t(std::lround(std::clamp(t.a, 0.0f, 1.0f) * 255.0f)) : 255;
        }
      }
      unsigned char block[16];
      // With the alpha flag stb writes 16 bytes, without it 8, so only blockBytes of the buffer
      // hold data.
      stb_compress_dxt_block(block, rgba, format == BlockFormat::BC3 ? 1 : 0, STB_DXT_HIGHQUAL);
      out.insert(out.end(), block, block + blockBytes);
    }
  }
}
} // namespace

EncodedTexture encodeTexture(const Image& image, BlockFormat format, MapKind kind) {
  if (!isPowerOfTwo(image.width) || !isPowerOfTwo(image.height)) throw std::invalid_argument("texture size must be a power of two");
  EncodedTexture encoded{format, {}, {}};
  const int levels = fullMipCount(image.width, image.height);
  for (int k = 0; k < levels; ++k) {
    const int w = std::max(1, image.width >> k), h = std::max(1, image.height >> k);
    // Taken before compressLevel appends, so the growth of data gives this level's size.
    const size_t offset = encoded.data.size();
    compressLevel(boxFilter(image, w, h, kind), format, encoded.data);
    encoded.levels.push_back({w, h, offset, encoded.data.size() - offset});
  }
  return encoded;
}

} // namespace assetgen
