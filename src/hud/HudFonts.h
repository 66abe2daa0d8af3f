// The HUD's fonts: Orbitron in three sizes and the two Font Awesome faces merged into the text font.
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
};

/// The icon glyphs merged into the text font.
constexpr unsigned int kHudIconFirst = 0xE005;
constexpr unsigned int kHudIconLast = 0xF8FF;

/// The heart of the health gauge, U+F004 in UTF-8.
constexpr const char* kHudHeartIcon = "\xEF\x80\x84";

/// Checks that every font file in `directory` is readable and looks like a font; the first one
/// that is not ends the program through the fatal path, naming the file. ImGui itself would abort.
void requireHudFontFiles(const std::string& directory);

/// Checks the files, then adds the five fonts from `directory` to `atlas` (not yet built).
HudFonts addHudFonts(ImFontAtlas& atlas, const std::string& directory);
