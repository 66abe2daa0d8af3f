#include "hud/HudFonts.h"

#include "hud/HudOutlineGlyphs.h"

#include "Utils.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

const char* const kUnit = "Hud";
const char* const kBold = "Orbitron-bold.ttf";
const char* const kRegular = "Orbitron-regular.ttf";
const char* const kSolidIcons = "font_awesome_solid.otf";
const char* const kOutlineIcons = "font_awesome_outline.otf";
constexpr float kLargeSize = 42.0f;
constexpr float kHeadingSize = 22.0f;
constexpr float kTextSize = 18.0f;

// ImGui reads the range when the atlas is built, long after the fonts were added.
const ImWchar kIconRange[] = {static_cast<ImWchar>(kHudIconFirst), static_cast<ImWchar>(kHudIconLast), 0};
// The icons the HUD draws, which alone get outlines: the heart of the health gauge.
const ImWchar kOutlinedIconRange[] = {0xF004, 0xF004, 0};
// Latin-1, and the bullet and minus sign of the time trial's texts.
const ImWchar kTextRange[] = {0x0020, 0x00FF, 0x2022, 0x2022, 0x2212, 0x2212, 0};

std::string join(const std::string& directory, const char* file) { return directory + "/" + file; }

// TrueType (0x00010000 or "true") or CFF ("OTTO") outlines.
bool hasFontSignature(const char (&tag)[4]) {
    static const char kTrueType[4] = {0, 1, 0, 0};
    return std::memcmp(tag, kTrueType, 4) == 0 || std::memcmp(tag, "OTTO", 4) == 0 ||
           std::memcmp(tag, "true", 4) == 0;
}

uint32_t bigEndian(const std::vector<unsigned char>& bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Every table the directory lists lies inside the file. A cut-off file still has its signature,
// and ImGui's font reader follows the table offsets without checking them against the size.
bool tablesInsideFile(const std::vector<unsigned char>& bytes) {
    constexpr size_t kHeaderSize = 12;
    constexpr size_t kRecordSize = 16;
    if (bytes.size() < kHeaderSize) {
        return false;
    }
    const size_t tables = bigEndian(bytes, 4, 2);
    if (tables == 0 || kHeaderSize + tables * kRecordSize > bytes.size()) {
        return false;
    }
    for (size_t t = 0; t < tables; ++t) {
        const size_t record = kHeaderSize + t * kRecordSize;
        const uint64_t offset = bigEndian(bytes, record + 8, 4);
        const uint64_t length = bigEndian(bytes, record + 12, 4);
        if (offset + length > bytes.size()) {
            return false;
        }
    }
    return true;
}

// One text font: Orbitron at `size`, with the icon faces' `icons` merged in, if any.
ImFont* addTextFont(ImFontAtlas& atlas, const std::string& directory, const char* file, float size,
                    const ImWchar* icons) {
    ImFont* font = atlas.AddFontFromFileTTF(join(directory, file).c_str(), size, nullptr, kTextRange);
    if (icons != nullptr) {
        ImFontConfig merge;
        merge.MergeMode = true;
        atlas.AddFontFromFileTTF(join(directory, kSolidIcons).c_str(), size, &merge, icons);
        atlas.AddFontFromFileTTF(join(directory, kOutlineIcons).c_str(), size, &merge, icons);
    }
    return font;
}

}  // namespace

void requireHudFontFiles(const std::string& directory) {
    for (const char* file : {kBold, kRegular, kSolidIcons, kOutlineIcons}) {
        const std::string path = join(directory, file);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            vornReportFatalError("Could not open font file " + path, kUnit, __LINE__);
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char tag[4] = {};
        if (bytes.size() >= sizeof tag) {
            std::memcpy(tag, bytes.data(), sizeof tag);
        }
        if (bytes.size() < sizeof tag || !hasFontSignature(tag)) {
            vornReportFatalError("Not a font file: " + path, kUnit, __LINE__);
        }
        if (!tablesInsideFile(bytes)) {
            vornReportFatalError("Font file is cut off or damaged: " + path, kUnit, __LINE__);
        }
    }
}

ImFont* hudOutlineFontOf(const HudFonts& fonts, const ImFont* font) {
    if (font == fonts.largeFont) return fonts.largeOutline;
    if (font == fonts.headingFont) return fonts.headingOutline;
    if (font == fonts.textFont) return fonts.textOutline;
    return nullptr;
}

HudFonts addHudFonts(ImFontAtlas& atlas, const std::string& directory) {
    requireHudFontFiles(directory);

    // Every font keeps ImGui's oversampling, the outline fonts' too: an outline glyph is made of
    // its plain twin's coverage.
    const ImFontConfig defaults;
    atlas.TexGlyphPadding = hudOutlineGlyphPadding(std::max(defaults.OversampleH, defaults.OversampleV));

    HudFonts fonts;
    fonts.largeFont = addTextFont(atlas, directory, kBold, kLargeSize, nullptr);
    fonts.headingFont = addTextFont(atlas, directory, kBold, kHeadingSize, nullptr);
    fonts.textFont = addTextFont(atlas, directory, kRegular, kTextSize, kIconRange);
    fonts.solidIconFont = fonts.textFont;
    fonts.outlineIconFont = fonts.textFont;
    fonts.largeOutline = addTextFont(atlas, directory, kBold, kLargeSize, nullptr);
    fonts.headingOutline = addTextFont(atlas, directory, kBold, kHeadingSize, nullptr);
    // Outlines only for the icons the HUD draws: the whole icon range again, with the outlines'
    // wider padding, would double the atlas (a 2048 x 4096 texture, about 55 MiB more memory).
    fonts.textOutline = addTextFont(atlas, directory, kRegular, kTextSize, kOutlinedIconRange);
    return fonts;
}

void buildHudFontAtlas(ImFontAtlas& atlas, const HudFonts& fonts) {
    if (!atlas.Build()) {
        vornReportFatalError("Could not build the HUD's font atlas", kUnit, __LINE__);
    }
    for (ImFont* outline : {fonts.largeOutline, fonts.headingOutline, fonts.textOutline}) {
        bakeHudOutlineFont(atlas, *outline);
    }
}
