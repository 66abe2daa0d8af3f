/*
 * Turns a block-compressed image into plain RGBA on the CPU. decodeBlockImage walks the blocks row
 * by row and hands each to decodeBlock, which picks the colour and alpha decoders for the format;
 * both build a small palette from two end points and look up an index per texel, except BC2's
 * alpha, which is stored directly. The 16 texels are then copied to their place, cut off at the
 * image's edge. No state is kept between blocks.
 */
#include "assets/BlockDecoding.h"

#include <algorithm>
#include <array>

namespace {

using Rgba = std::array<uint8_t, 4>;

// Rounds up to whole blocks: 5 texels give (5 + 3) / 4 = 2. An extent of 0 still counts as one
// block.
uint32_t blocksAcross(uint32_t extent) { return std::max(1u, (extent + 3) / 4); }

uint16_t read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

uint32_t read32(const uint8_t* bytes) {
    // Each byte is widened to unsigned before its shift, since bytes[3] << 24 could otherwise run
    // into the sign bit of int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

/// R5G6B5 widened to 8 bits per channel by repeating the top bits.
Rgba fromRgb565(uint16_t colour) {
    const uint32_t r = (colour >> 11) & 31, g = (colour >> 5) & 63, b = colour & 31;
    // Repeating the top bits makes the range reach both ends: 31 becomes 248 | 7 = 255, and 0
    // stays 0.
    return {static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
            static_cast<uint8_t>((b << 3) | (b >> 2)), 255};
}

/// (wa * a + wb * b) / (wa + wb), rounded to nearest, per colour channel.
Rgba blend(const Rgba& a, const Rgba& b, uint32_t wa, uint32_t wb) {
    Rgba out{};
    for (size_t channel = 0; channel < 3; ++channel) {
        // Adding half the divisor rounds to nearest: 255 and 0 weighted 2 to 1 give (510 + 1) / 3
        // = 170.
        out[channel] = static_cast<uint8_t>((wa * a[channel] + wb * b[channel] + (wa + wb) / 2) / (wa + wb));
    }
    out[3] = 255;
    return out;
}

/// The 16 texels of a BC1-style colour block. Blocks of BC2 and BC3 always use four colours.
std::array<Rgba, 16> decodeColour(const uint8_t* block, bool alwaysFourColours, bool transparentBlack) {
    const uint16_t c0 = read16(block);
    const uint16_t c1 = read16(block + 2);
    std::array<Rgba, 4> palette{fromRgb565(c0), fromRgb565(c1), {}, {}};
    // The order of the two end points selects the palette, so they must be compared as raw 16-bit
    // values. Equal end points take the three-colour branch.
    if (alwaysFourColours || c0 > c1) {
        palette[2] = blend(palette[0], palette[1], 2, 1);
        palette[3] = blend(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = blend(palette[0], palette[1], 1, 1);
        palette[3] = {0, 0, 0, static_cast<uint8_t>(transparentBlack ? 0 : 255)};
    }
    const uint32_t indices = read32(block + 4);
    std::array<Rgba, 16> texels{};
    for (uint32_t texel = 0; texel < 16; ++texel) {
        // Two bits per texel, lowest first: texel 5 uses bits 10 and 11.
        texels[texel] = palette[(indices >> (2 * texel)) & 3];
    }
    return texels;
}

/// BC3's alpha block: two end points and a 3-bit index per texel.
std::array<uint8_t, 16> decodeInterpolatedAlpha(const uint8_t* block) {
    const uint32_t a0 = block[0], a1 = block[1];
    std::array<uint8_t, 8> palette{static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    // As with colour, the order of the end points selects the palette: six steps between them, or
    // four steps plus fixed 0 and 255.
    if (a0 > a1) {
        for (uint32_t step = 1; step <= 6; ++step) {
            // For a0 = 255 and a1 = 0, step 1 gives (6 * 255 + 3) / 7 = 219 in palette[2].
            palette[step + 1] = static_cast<uint8_t>(((7 - step) * a0 + step * a1 + 3) / 7);
        }
    } else {
        for (uint32_t step = 1; step <= 4; ++step) {
            palette[step + 1] = static_cast<uint8_t>(((5 - step) * a0 + step * a1 + 2) / 5);
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t indices = 0;
    // Bytes 2 to 7 hold 16 * 3 = 48 index bits. Going from the last byte to the first leaves byte
    // 2 lowest, and one 64-bit value lets an index straddle two bytes, as texel 5 does with bits
    // 15 to 17.
    for (int byte = 7; byte >= 2; --byte) {
        indices = (indices << 8) | block[byte];
    }
    std::array<uint8_t, 16> alpha{};
    for (uint32_t texel = 0; texel < 16; ++texel) {
        alpha[texel] = palette[(indices >> (3 * texel)) & 7];
    }
    return alpha;
}

/// BC2's alpha block: 4 bits per texel.
std::array<uint8_t, 16> decodeExplicitAlpha(const uint8_t* block) {
    std::array<uint8_t, 16> alpha{};
    for (uint32_t texel = 0; texel < 16; ++texel) {
        // Even texels sit in the low half of a byte, odd ones in the high half. Multiplying by 17
        // spreads 0 to 15 evenly over 0 to 255.
        const uint32_t nibble = (block[texel / 2] >> (4 * (texel % 2))) & 15;
        alpha[texel] = static_cast<uint8_t>(nibble * 17);
    }
    return alpha;
}

std::array<Rgba, 16> decodeBlock(BlockFormat format, const uint8_t* block) {
    switch (format) {
        case BlockFormat::BC1Opaque:
            return decodeColour(block, false, false);
        case BlockFormat::BC1Transparent:
            return decodeColour(block, false, true);
        case BlockFormat::BC2:
        case BlockFormat::BC3: {
            // The alpha block fills the first 8 bytes and the colour block the last 8. The opaque
            // alpha that decodeColour sets is overwritten below.
            std::array<Rgba, 16> texels = decodeColour(block + 8, true, false);
            const std::array<uint8_t, 16> alpha =
                format == BlockFormat::BC2 ? decodeExplicitAlpha(block) : decodeInterpolatedAlpha(block);
            for (size_t texel = 0; texel < 16; ++texel) {
                texels[texel][3] = alpha[texel];
            }
            return texels;
        }
    }
    // Reached only with a value outside the enum; it gives 16 texels of zeros.
    return {};
}

}  // namespace

size_t blockBytes(BlockFormat format) {
    return format == BlockFormat::BC1Opaque || format == BlockFormat::BC1Transparent ? 8 : 16;
}

size_t blockImageBytes(BlockFormat format, uint32_t width, uint32_t height) {
    return static_cast<size_t>(blocksAcross(width)) * blocksAcross(height) * blockBytes(format);
}

std::vector<uint8_t> decodeBlockImage(BlockFormat format, const uint8_t* blocks, uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const uint32_t columns = blocksAcross(width);
    const uint32_t rows = blocksAcross(height);
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            const size_t block = static_cast<size_t>(row) * columns + column;
            const std::array<Rgba, 16> texels = decodeBlock(format, blocks + block * blockBytes(format));
            // Blocks of images smaller than 4 x 4 (the last mip levels) reach past the image.
            for (uint32_t y = 0; y < 4 && row * 4 + y < height; ++y) {
                for (uint32_t x = 0; x < 4 && column * 4 + x < width; ++x) {
                    // In an image 6 wide, column 1 with x = 1 and y = 2 in row 0 is pixel 2 * 6 +
                    // 5 = 17, so byte 68.
                    const size_t pixel = (static_cast<size_t>(row * 4 + y) * width + column * 4 + x) * 4;
                    std::copy(texels[y * 4 + x].begin(), texels[y * 4 + x].end(), rgba.begin() + pixel);
                }
            }
        }
    }
    return rgba;
}
