#include "assets/BlockDecoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Texel = std::array<int, 4>;

Texel texelAt(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t x, uint32_t y) {
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

/// A BC1 colour block: end points c0 and c1 (R5G6B5) and the 2-bit indices of texels 0 to 15.
std::vector<uint8_t> colourBlock(uint16_t c0, uint16_t c1, const std::array<int, 16>& indices) {
    uint32_t bits = 0;
    for (int texel = 0; texel < 16; ++texel) {
        bits |= static_cast<uint32_t>(indices[texel]) << (2 * texel);
    }
    return {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
            static_cast<uint8_t>(c1 >> 8), static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
const std::array<int, 16> kFirstFourIndices = {0, 1, 2, 3};

struct ColourCase {
    const char* name;
    BlockFormat format;
    uint16_t c0;
    uint16_t c1;
    std::array<Texel, 4> expected;  ///< texels 0 to 3, with indices 0 to 3
};

class BC1Palette : public testing::TestWithParam<ColourCase> {};

TEST_P(BC1Palette, GivesTheEndPointsAndTheirBlends) {
    const ColourCase& c = GetParam();
    const std::vector<uint8_t> rgba = decodeBlockImage(c.format, colourBlock(c.c0, c.c1, kFirstFourIndices).data(), 4, 4);
    for (uint32_t texel = 0; texel < 4; ++texel) {
        EXPECT_EQ(texelAt(rgba, 4, texel, 0), c.expected[texel]) << "index " << texel;
    }
    EXPECT_EQ(texelAt(rgba, 4, 3, 3), c.expected[0]) << "index 0 elsewhere";
}

INSTANTIATE_TEST_SUITE_P(
    BlockDecoding, BC1Palette,
    testing::Values(
        // c0 > c1: four colours, the blends at a third and two thirds.
        ColourCase{"FourColours", BlockFormat::BC1Opaque, kRed, kBlue,
                   {{{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}}},
        // c0 <= c1: three colours and black, transparent only where the format has alpha.
        ColourCase{"ThreeColoursAndOpaqueBlack", BlockFormat::BC1Opaque, kBlue, kRed,
                   {{{0, 0, 255, 255}, {255, 0, 0, 255}, {128, 0, 128, 255}, {0, 0, 0, 255}}}},
        ColourCase{"ThreeColoursAndTransparentBlack", BlockFormat::BC1Transparent, kBlue, kRed,
                   {{{0, 0, 255, 255}, {255, 0, 0, 255}, {128, 0, 128, 255}, {0, 0, 0, 0}}}},
        // Five and six bits widen to the full byte: white is 255, green's six bits too.
        ColourCase{"WidensEveryChannelToTheFullByte", BlockFormat::BC1Opaque, 0xFFFF, 0x07E0,
                   {{{255, 255, 255, 255}, {0, 255, 0, 255}, {170, 255, 170, 255}, {85, 255, 85, 255}}}}),
    [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST(BlockDecoding, BC3AlphaHasEightOrSixStepsAndAlwaysFourColours) {
    // a0 > a1: eight values from 255 down to 0; indices 0, 1, 2 and 7 on texels 0 to 3.
    std::vector<uint8_t> block = {255, 0, 0, 0, 0, 0, 0, 0};
    const uint64_t eightStepIndices = 0u | (1u << 3) | (2u << 6) | (7u << 9);
    for (int byte = 0; byte < 6; ++byte) {
        block[2 + byte] = static_cast<uint8_t>(eightStepIndices >> (8 * byte));
    }
    // Colour end points in the order that would mean three colours for BC1.
    const std::vector<uint8_t> colour = colourBlock(kBlue, kRed, kFirstFourIndices);
    block.insert(block.end(), colour.begin(), colour.end());
    std::vector<uint8_t> rgba = decodeBlockImage(BlockFormat::BC3, block.data(), 4, 4);
    EXPECT_EQ(texelAt(rgba, 4, 0, 0)[3], 255);
    EXPECT_EQ(texelAt(rgba, 4, 1, 0)[3], 0);
    EXPECT_EQ(texelAt(rgba, 4, 2, 0)[3], 219);  // (6 * 255 + 0) / 7, rounded
    EXPECT_EQ(texelAt(rgba, 4, 3, 0)[3], 36);   // (1 * 255 + 6 * 0) / 7, rounded
    EXPECT_EQ(texelAt(rgba, 4, 3, 0)[0], 170) << "index 3 is a blend, not black";

    // a0 <= a1: six values between them, then 0 and 255.
    block[0] = 100;
    block[1] = 200;
    const uint64_t sixStepIndices = 2u | (5u << 3) | (6u << 6) | (7u << 9);
    for (int byte = 0; byte < 6; ++byte) {
        block[2 + byte] = static_cast<uint8_t>(sixStepIndices >> (8 * byte));
    }
    rgba = decodeBlockImage(BlockFormat::BC3, block.data(), 4, 4);
    EXPECT_EQ(texelAt(rgba, 4, 0, 0)[3], 120);  // (4 * 100 + 200) / 5
    EXPECT_EQ(texelAt(rgba, 4, 1, 0)[3], 180);  // (1 * 100 + 4 * 200) / 5
    EXPECT_EQ(texelAt(rgba, 4, 2, 0)[3], 0);
    EXPECT_EQ(texelAt(rgba, 4, 3, 0)[3], 255);
}

TEST(BlockDecoding, BC2AlphaIsFourBitsPerTexel) {
    std::vector<uint8_t> block = {0x0F, 0x5A, 0, 0, 0, 0, 0, 0xF0};  // texels 0, 1, 2, 3 and 15
    const std::vector<uint8_t> colour = colourBlock(kRed, kBlue, {});
    block.insert(block.end(), colour.begin(), colour.end());
    const std::vector<uint8_t> rgba = decodeBlockImage(BlockFormat::BC2, block.data(), 4, 4);
    EXPECT_EQ(texelAt(rgba, 4, 0, 0)[3], 255);
    EXPECT_EQ(texelAt(rgba, 4, 1, 0)[3], 0);
    EXPECT_EQ(texelAt(rgba, 4, 2, 0)[3], 170);  // 0xA
    EXPECT_EQ(texelAt(rgba, 4, 3, 0)[3], 85);   // 0x5
    EXPECT_EQ(texelAt(rgba, 4, 3, 3)[3], 255);
}

TEST(BlockDecoding, BlocksLieRowByRowAndSmallLevelsAreCropped) {
    // 8 x 4: two blocks side by side, red then blue.
    std::vector<uint8_t> blocks = colourBlock(kRed, kBlue, {});
    const std::vector<uint8_t> second = colourBlock(kBlue, kRed, {});
    blocks.insert(blocks.end(), second.begin(), second.end());
    ASSERT_EQ(blockImageBytes(BlockFormat::BC1Opaque, 8, 4), blocks.size());
    const std::vector<uint8_t> wide = decodeBlockImage(BlockFormat::BC1Opaque, blocks.data(), 8, 4);
    EXPECT_EQ(texelAt(wide, 8, 3, 3), (Texel{255, 0, 0, 255}));
    EXPECT_EQ(texelAt(wide, 8, 4, 0), (Texel{0, 0, 255, 255}));

    // A 2 x 1 level still occupies one whole block, of which two texels are kept.
    EXPECT_EQ(blockImageBytes(BlockFormat::BC3, 2, 1), 16u);
    const std::vector<uint8_t> tiny = decodeBlockImage(BlockFormat::BC1Opaque, blocks.data(), 2, 1);
    ASSERT_EQ(tiny.size(), 8u);
    EXPECT_EQ(texelAt(tiny, 2, 1, 0), (Texel{255, 0, 0, 255}));
}

}  // namespace
