// The outline fonts' glyphs: each is its plain twin's eight one-pixel copies composited into one,
// grown by a pixel on every side, and clear of everything else in the atlas.
#include "HudFrameFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A glyph's rectangle in the atlas, in texels.
struct TexelRect {
    int x0, y0, x1, y1;

    bool overlaps(const TexelRect& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

TexelRect texelsOf(const ImFontGlyph& glyph, int width, int height) {
    return {static_cast<int>(std::lround(glyph.U0 * static_cast<float>(width))),
            static_cast<int>(std::lround(glyph.V0 * static_cast<float>(height))),
            static_cast<int>(std::lround(glyph.U1 * static_cast<float>(width))),
            static_cast<int>(std::lround(glyph.V1 * static_cast<float>(height)))};
}

struct OutlineGlyphCase {
    const char* name;
    ImFont* HudFonts::*plain;
    ImFont* HudFonts::*outline;
    unsigned int codepoint;
};

class OutlineGlyph : public HudFrameTest, public testing::WithParamInterface<OutlineGlyphCase> {};

TEST_P(OutlineGlyph, IsThePlainGlyphsEightOnePixelCopiesCompositedIntoOne) {
    const OutlineGlyphCase& glyphCase = GetParam();
    const ImFont& plainFont = *(fonts.*glyphCase.plain);
    const ImFont& outlineFont = *(fonts.*glyphCase.outline);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    const ImFontGlyph* plain = plainFont.FindGlyphNoFallback(static_cast<ImWchar>(glyphCase.codepoint));
    const ImFontGlyph* outline = outlineFont.FindGlyphNoFallback(static_cast<ImWchar>(glyphCase.codepoint));
    ASSERT_TRUE(plain && outline && plain->Visible && outline->Visible);

    // On screen: the same advance, the quad a pixel larger on every side.
    EXPECT_FLOAT_EQ(outline->AdvanceX, plain->AdvanceX);
    EXPECT_NEAR(outline->X0, plain->X0 - 1.0f, 1e-4f);
    EXPECT_NEAR(outline->Y0, plain->Y0 - 1.0f, 1e-4f);
    EXPECT_NEAR(outline->X1, plain->X1 + 1.0f, 1e-4f);
    EXPECT_NEAR(outline->Y1, plain->Y1 + 1.0f, 1e-4f);

    // In the atlas, one screen pixel is the oversampling's count of texels.
    const int stepX = plainFont.ConfigData->OversampleH;
    const int stepY = plainFont.ConfigData->OversampleV;
    const TexelRect from = texelsOf(*plain, width, height);
    const TexelRect to = texelsOf(*outline, width, height);
    ASSERT_EQ(to.x1 - to.x0, from.x1 - from.x0 + 2 * stepX);
    ASSERT_EQ(to.y1 - to.y0, from.y1 - from.y0 + 2 * stepY);
    EXPECT_NEAR((outline->X1 - outline->X0) * static_cast<float>(stepX), static_cast<float>(to.x1 - to.x0), 1e-3f);
    EXPECT_NEAR((outline->Y1 - outline->Y0) * static_cast<float>(stepY), static_cast<float>(to.y1 - to.y0), 1e-3f);

    // The plain glyph's coverage on the grown rectangle, shifted by a pixel in each of the eight
    // directions; what the eight layers of one colour leave uncovered multiplies.
    const int grownWidth = to.x1 - to.x0;
    const int grownHeight = to.y1 - to.y0;
    std::vector<double> uncovered(static_cast<size_t>(grownWidth * grownHeight), 1.0);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            for (int y = from.y0; y < from.y1; ++y) {
                for (int x = from.x0; x < from.x1; ++x) {
                    // Plain texel (x, y) lands at grown texel (x - from.x0 + stepX, ...) plus the shift.
                    const int gx = x - from.x0 + stepX + dx * stepX;
                    const int gy = y - from.y0 + stepY + dy * stepY;
                    const double alpha = pixels[y * width + x] / 255.0;
                    uncovered[static_cast<size_t>(gy * grownWidth + gx)] *= 1.0 - alpha;
                }
            }
        }
    }
    int wrong = 0;
    double largest = 0.0;
    for (int y = 0; y < grownHeight; ++y) {
        for (int x = 0; x < grownWidth; ++x) {
            const double expected = 1.0 - uncovered[static_cast<size_t>(y * grownWidth + x)];
            const double baked = pixels[(to.y0 + y) * width + to.x0 + x] / 255.0;
            const double difference = std::abs(baked - expected);
            largest = std::max(largest, difference);
            // Eight-bit rounding only.
            if (difference > 0.5 / 255.0 + 1e-6) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "texels off by more than rounding; the largest difference " << largest * 255.0 << " / 255";
}

INSTANTIATE_TEST_SUITE_P(
    Hud, OutlineGlyph,
    testing::Values(OutlineGlyphCase{"LargeZero", &HudFonts::largeFont, &HudFonts::largeOutline, '0'},
                    OutlineGlyphCase{"LargePercent", &HudFonts::largeFont, &HudFonts::largeOutline, '%'},
                    OutlineGlyphCase{"HeadingW", &HudFonts::headingFont, &HudFonts::headingOutline, 'W'},
                    OutlineGlyphCase{"TextW", &HudFonts::textFont, &HudFonts::textOutline, 'W'},
                    OutlineGlyphCase{"TextPercent", &HudFonts::textFont, &HudFonts::textOutline, '%'},
                    OutlineGlyphCase{"TextHeartIcon", &HudFonts::textFont, &HudFonts::textOutline, 0xF004}),
    [](const testing::TestParamInfo<OutlineGlyphCase>& info) { return info.param.name; });

// Bilinear filtering reads a texel beyond a glyph's edge: around every outline glyph one texel
// must stay empty, neither another glyph nor ImGui's own rectangles (its white pixel among them).
TEST_F(HudFrameTest, OutlineGlyphsKeepClearOfEverythingElseInTheAtlas) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const int width = atlas.TexWidth;
    const int height = atlas.TexHeight;
    std::vector<TexelRect> others;
    std::vector<TexelRect> outlines;
    for (const ImFont* font : atlas.Fonts) {
        const bool isOutline = font == fonts.largeOutline || font == fonts.headingOutline || font == fonts.textOutline;
        for (const ImFontGlyph& glyph : font->Glyphs) {
            if (glyph.Visible) (isOutline ? outlines : others).push_back(texelsOf(glyph, width, height));
        }
    }
    ASSERT_FALSE(outlines.empty());
    for (const ImFontAtlasCustomRect& rect : atlas.CustomRects) {
        others.push_back({rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height});
    }
    for (size_t index = 0; index < outlines.size(); ++index) {
        const TexelRect& outline = outlines[index];
        const TexelRect margin{outline.x0 - 1, outline.y0 - 1, outline.x1 + 1, outline.y1 + 1};
        EXPECT_TRUE(margin.x0 >= 0 && margin.y0 >= 0 && margin.x1 <= width && margin.y1 <= height) << index;
        for (const TexelRect& other : others) {
            EXPECT_FALSE(margin.overlaps(other)) << "outline glyph " << index;
        }
        for (size_t next = index + 1; next < outlines.size(); ++next) {
            EXPECT_FALSE(margin.overlaps(outlines[next])) << "outline glyphs " << index << " and " << next;
        }
    }
}

}  // namespace
