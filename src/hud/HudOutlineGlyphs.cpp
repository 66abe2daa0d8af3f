#include "hud/HudOutlineGlyphs.h"

#include "Utils.h"

#include <imgui.h>

#include <cmath>
#include <vector>

namespace {

const char* const kUnit = "Hud";

// A texel position from a texture coordinate ImGui computed as texel * (1 / size).
int texel(float coordinate, int size) { return static_cast<int>(std::lround(coordinate * static_cast<float>(size))); }

}  // namespace

void bakeHudOutlineFont(ImFontAtlas& atlas, ImFont& font) {
    // The backend uploads the RGBA32 copy, which ImGui makes from the alpha texture on request.
    if (atlas.TexPixelsAlpha8 == nullptr || atlas.TexPixelsRGBA32 != nullptr) {
        vornReportFatalError("HUD outline glyphs need the built atlas's alpha texture alone", kUnit, __LINE__);
    }
    const int width = atlas.TexWidth;
    const int height = atlas.TexHeight;
    // One screen pixel is this many texels: ImGui rasterises the glyphs oversampled.
    const int stepX = font.ConfigData->OversampleH;
    const int stepY = font.ConfigData->OversampleV;
    std::vector<unsigned char> plain;
    for (ImFontGlyph& glyph : font.Glyphs) {
        if (!glyph.Visible) {
            continue;
        }
        const int x0 = texel(glyph.U0, width);
        const int y0 = texel(glyph.V0, height);
        const int plainWidth = texel(glyph.U1, width) - x0;
        const int plainHeight = texel(glyph.V1, height) - y0;
        const int left = x0 - stepX;
        const int top = y0 - stepY;
        const int grownWidth = plainWidth + 2 * stepX;
        const int grownHeight = plainHeight + 2 * stepY;
        if (left < 0 || top < 0 || left + grownWidth > width || top + grownHeight > height) {
            vornReportFatalError("HUD outline glyph reaches past the font atlas", kUnit, __LINE__);
        }

        plain.assign(static_cast<size_t>(plainWidth) * static_cast<size_t>(plainHeight), 0);
        for (int y = 0; y < plainHeight; ++y) {
            for (int x = 0; x < plainWidth; ++x) {
                plain[static_cast<size_t>(y * plainWidth + x)] = atlas.TexPixelsAlpha8[(y0 + y) * width + x0 + x];
            }
        }
        // Outside the plain glyph's rectangle its coverage is nothing, as the padding around it is.
        const auto coverage = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= plainWidth || y >= plainHeight) {
                return 0.0f;
            }
            return static_cast<float>(plain[static_cast<size_t>(y * plainWidth + x)]) / 255.0f;
        };
        for (int y = 0; y < grownHeight; ++y) {
            for (int x = 0; x < grownWidth; ++x) {
                // What the eight copies, each over the ones before, leave of what lies under them.
                float through = 1.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx != 0 || dy != 0) {
                            through *= 1.0f - coverage(x - stepX - dx * stepX, y - stepY - dy * stepY);
                        }
                    }
                }
                atlas.TexPixelsAlpha8[(top + y) * width + left + x] =
                    static_cast<unsigned char>(std::lround(255.0f * (1.0f - through)));
            }
        }

        glyph.X0 -= 1.0f;
        glyph.Y0 -= 1.0f;
        glyph.X1 += 1.0f;
        glyph.Y1 += 1.0f;
        glyph.U0 = static_cast<float>(left) * atlas.TexUvScale.x;
        glyph.V0 = static_cast<float>(top) * atlas.TexUvScale.y;
        glyph.U1 = static_cast<float>(left + grownWidth) * atlas.TexUvScale.x;
        glyph.V1 = static_cast<float>(top + grownHeight) * atlas.TexUvScale.y;
    }
}
