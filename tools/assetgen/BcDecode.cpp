#include "BcDecode.h"

#include <algorithm>

namespace assetgen {

namespace {
void expand565(uint16_t c, int rgb[3]) {
  const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  rgb[0] = (r << 3) | (r >> 2);
  rgb[1] = (g << 2) | (g >> 4);
  rgb[2] = (b << 3) | (b >> 2);
}

// The colour half of a block: two 5:6:5 end points and 2-bit indices. With c0 > c1 the two
// middle colours lie at thirds; otherwise there is one midpoint and index 3 is black
// (transparent where BC1 carries alpha).
void decodeColour(const uint8_t* b, uint8_t out[16][4], bool alwaysFourColours) {
  const uint16_t c0 = uint16_t(b[0] | b[1] << 8), c1 = uint16_t(b[2] | b[3] << 8);
  int p[4][4];
  expand565(c0, p[0]);
  expand565(c1, p[1]);
  p[0][3] = p[1][3] = 255;
  if (c0 > c1 || alwaysFourColours) {
    for (int k = 0; k < 3; ++k) {
      p[2][k] = (2 * p[0][k] + p[1][k]) / 3;
      p[3][k] = (p[0][k] + 2 * p[1][k]) / 3;
    }
    p[2][3] = p[3][3] = 255;
  } else {
    for (int k = 0; k < 3; ++k) {
      p[2][k] = (p[0][k] + p[1][k]) / 2;
      p[3][k] = 0;
    }
    p[2][3] = 255;
    p[3][3] = 0;
  }
  const uint32_t indices = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
  for (int i = 0; i < 16; ++i) {
    const int idx = int((indices >> (2 * i)) & 3u);
    for (int k = 0; k < 4; ++k) out[i][k] = uint8_t(p[idx][k]);
  }
}

// The alpha half of a BC3 block: two 8-bit end points and 3-bit indices.
void decodeAlpha(const uint8_t* b, uint8_t out[16][4]) {
  const int a0 = b[0], a1 = b[1];
  int palette[8] = {a0, a1};
  if (a0 > a1) {
    for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * a0 + k * a1) / 7;
  } else {
    for (int k = 1; k < 5; ++k) palette[k + 1] = ((5 - k) * a0 + k * a1) / 5;
    palette[6] = 0;
    palette[7] = 255;
  }
  uint64_t bits = 0;
  for (int k = 0; k < 6; ++k) bits |= uint64_t(b[2 + k]) << (8 * k);
  for (int i = 0; i < 16; ++i) out[i][3] = uint8_t(palette[(bits >> (3 * i)) & 7u]);
}
} // namespace

std::vector<uint8_t> decodeBlocks(const uint8_t* data, size_t size, int width, int height, bool bc3) {
  const int blocksX = std::max(1, (width + 3) / 4), blocksY = std::max(1, (height + 3) / 4);
  const size_t blockBytes = bc3 ? 16 : 8;
  if (width <= 0 || height <= 0 || size < size_t(blocksX) * size_t(blocksY) * blockBytes) return {};
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      const uint8_t* block = data + (size_t(by) * size_t(blocksX) + size_t(bx)) * blockBytes;
      uint8_t texels[16][4];
      // BC3's colour half always uses four colours.
      decodeColour(bc3 ? block + 8 : block, texels, bc3);
      if (bc3) decodeAlpha(block, texels);
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          const int x = bx * 4 + i, y = by * 4 + j;
          if (x >= width || y >= height) continue;
          std::copy(texels[j * 4 + i], texels[j * 4 + i] + 4, &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]);
        }
      }
    }
  }
  return rgba;
}

} // namespace assetgen
