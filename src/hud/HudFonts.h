// The HUD's fonts: Orbitron in three sizes and the two Font Awesome faces merged into the text font,
// then each text font again for the texts' outlines.
#pragma once

#include <string>

struct ImFont;
struct ImFontAtlas;

/// The fonts in the order they enter the atlas; the first one is ImGui's default font.
struct HudFonts {
    ImFont* largeFont = nullptr;        ///< Orbitron bold, 42 px: the health percentage
    ImFont* headingFont = nullptr;      ///< Orbitron bold, 22 px: "Objectives" and the outcome
    ImFont* textFont = nullptr;         ///< Orbitron regular, 18 px, with the icons merged in
    ImFont* solidIconFont = nullptr;    ///< Font Awesome solid, merged: designates `textFont`
    ImFont* outlineIconFont = nullptr;  ///< Font Awesome outline, merged: designates `textFont`
    /// The same three again, icons included, whose glyphs become the texts' outlines once the atlas
    /// is built (see `buildHudFontAtlas`).
    ImFont* largeOutline = nullptr;
    ImFont* headingOutline = nullptr;
    ImFont* textOutline = nullptr;
};

/// The outline font of a text font of `fonts`; null for any other font.
ImFont* hudOutlineFontOf(const HudFonts& fonts, const ImFont* font);

/// The icon glyphs merged into the text font.
constexpr unsigned int kHudIconFirst = 0xE005;
constexpr unsigned int kHudIconLast = 0xF8FF;

/// The heart of the health gauge, U+F004 in UTF-8.
constexpr const char* kHudHeartIcon = "\xEF\x80\x84";

/// Checks that every font file in `directory` is readable and looks like a font; the first one
/// that is not ends the program through the fatal path, naming the file. ImGui itself would abort.
void requireHudFontFiles(const std::string& directory);

/// Checks the files, then adds the fonts from `directory` to `atlas` (not yet built), with room
/// between the glyphs for the outlines.
HudFonts addHudFonts(ImFontAtlas& atlas, const std::string& directory);

/// Builds the atlas and turns the outline fonts' glyphs into outlines; a failure is fatal.
void buildHudFontAtlas(ImFontAtlas& atlas, const HudFonts& fonts);
