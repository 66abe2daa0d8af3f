#pragma once
#include "BlockCompress.h"

namespace assetgen {

/// A classic DDS file (no DX10 extension): FourCC "DXT1" for BC1 (without the alpha-pixels flag)
/// or "DXT5" for BC3, with the mip-map count and every level of the chain.
std::vector<uint8_t> ddsBytes(const EncodedTexture& texture);

} // namespace assetgen
