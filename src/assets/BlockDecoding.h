// Block-compressed texels (BC1, BC2, BC3) decoded into plain 8-bit RGBA on the CPU. A software
// rasteriser decodes a whole block for every texel it samples from a compressed image; from a
// decoded copy it reads the texel directly, many times faster.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class BlockFormat {
    BC1Opaque,       ///< BC1 whose three-colour blocks give opaque black for index 3
    BC1Transparent,  ///< BC1 whose three-colour blocks give transparent black for index 3
    BC2,             ///< BC1-style colour with 4-bit explicit alpha
    BC3              ///< BC1-style colour with interpolated 8-bit alpha
};

/// Bytes of one 4 x 4 block: 8 for BC1, 16 for BC2 and BC3.
size_t blockBytes(BlockFormat format);

/// Bytes a `width` x `height` image of the format occupies (whole blocks, at least one).
size_t blockImageBytes(BlockFormat format, uint32_t width, uint32_t height);

/// Decodes a `width` x `height` image of blocks (row by row, as stored in DDS and Vulkan) into
/// width * height * 4 bytes of RGBA, rows top to bottom. The channel values are the stored ones:
/// an sRGB image stays sRGB-encoded. `blocks` must hold `blockImageBytes` bytes.
std::vector<uint8_t> decodeBlockImage(BlockFormat format, const uint8_t* blocks, uint32_t width, uint32_t height);
