#pragma once
// Mip chains and block compression (stb_dxt) of the generator's images.
#include "Image.h"

#include <cstdint>
#include <vector>

namespace assetgen {

enum class BlockFormat { BC1, BC3 };

struct EncodedLevel {
  int width, height;
  size_t offset, size; // bytes within EncodedTexture::data
};

struct EncodedTexture {
  BlockFormat format;
  std::vector<EncodedLevel> levels; // full chain, level 0 first, down to 1 x 1
  std::vector<uint8_t> data;
};

enum class MapKind {
  Colour,   // RGB (and alpha for BC3) as they are
  Normal,   // encoded unit vectors: renormalised after filtering
};

/// Builds every mip level by box-filtering the full-resolution image (each texel of level k is
/// the mean of its 2^k x 2^k footprint), encodes the linear values as sRGB bytes (alpha stays
/// linear) and compresses each level with stb_dxt. Sizes must be powers of two.
EncodedTexture encodeTexture(const Image& image, BlockFormat format, MapKind kind);

/// Number of levels of a full chain for the given size: floor(log2(max(w, h))) + 1.
int fullMipCount(int width, int height);

} // namespace assetgen
