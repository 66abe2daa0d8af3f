// The HUD's text outlines as glyphs of their own: each glyph of an outline font becomes its eight
// copies one screen pixel off, combined into one, so an outline costs one quad per glyph.
#pragma once

struct ImFont;
struct ImFontAtlas;

/// Atlas padding, in texels, that leaves room for the outline glyphs' growth: `oversample` texels
/// to each side of a glyph, both neighbours', and one empty texel between for bilinear filtering.
constexpr int hudOutlineGlyphPadding(int oversample) { return 2 * oversample + 1; }

/// In the built atlas's alpha texture (before any RGBA32 copy is made), replaces every glyph of
/// `font` by the union of its eight copies one pixel off, 1 - prod(1 - a_i), and grows the glyph's
/// quad by one pixel on each side. `font` must be a plain copy of a font the HUD draws text with,
/// added with the padding above.
void bakeHudOutlineFont(ImFontAtlas& atlas, ImFont& font);
