#pragma once
// Decoding of BC1 and BC3 blocks to 8-bit RGBA (bytes as stored, sRGB-encoded), used for the
// contact sheet and by the asset tests to look at what the files really hold.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

/// Decodes one level of `width` x `height` texels from `data` (BC1: 8 bytes per 4 x 4 block,
/// BC3: 16). Returns width * height * 4 bytes, rows from the top; empty if `size` is too small.
std::vector<uint8_t> decodeBlocks(const uint8_t* data, size_t size, int width, int height, bool bc3);

} // namespace assetgen
