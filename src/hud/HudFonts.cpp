#include "hud/HudFonts.h"

#include "Utils.h"

#include <imgui.h>

#include <cstring>
#include <fstream>

namespace {

const char* const kUnit = "Hud";
const char* const kBold = "Orbitron-bold.ttf";
const char* const kRegular = "Orbitron-regular.ttf";
const char* const kSolidIcons = "font_awesome_solid.otf";
const char* const kOutlineIcons = "font_awesome_outline.otf";

// ImGui reads the range when the atlas is built, long after the fonts were added.
const ImWchar kIconRange[] = {static_cast<ImWchar>(kHudIconFirst), static_cast<ImWchar>(kHudIconLast), 0};

std::string join(const std::string& directory, const char* file) { return directory + "/" + file; }

// TrueType (0x00010000 or "true") or CFF ("OTTO") outlines.
bool hasFontSignature(const char (&tag)[4]) {
    static const char kTrueType[4] = {0, 1, 0, 0};
    return std::memcmp(tag, kTrueType, 4) == 0 || std::memcmp(tag, "OTTO", 4) == 0 ||
           std::memcmp(tag, "true", 4) == 0;
}

}  // namespace

void requireHudFontFiles(const std::string& directory) {
    for (const char* file : {kBold, kRegular, kSolidIcons, kOutlineIcons}) {
        const std::string path = join(directory, file);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            vornReportFatalError("Could not open font file " + path, kUnit, __LINE__);
        }
        char tag[4] = {};
        if (!in.read(tag, sizeof tag) || !hasFontSignature(tag)) {
            vornReportFatalError("Not a font file: " + path, kUnit, __LINE__);
        }
    }
}

HudFonts addHudFonts(ImFontAtlas& atlas, const std::string& directory) {
    requireHudFontFiles(directory);

    HudFonts fonts;
    fonts.largeFont = atlas.AddFontFromFileTTF(join(directory, kBold).c_str(), 42.0f);
    fonts.headingFont = atlas.AddFontFromFileTTF(join(directory, kBold).c_str(), 22.0f);
    fonts.textFont = atlas.AddFontFromFileTTF(join(directory, kRegular).c_str(), 18.0f);

    ImFontConfig merge;
    merge.MergeMode = true;
    fonts.solidIconFont = atlas.AddFontFromFileTTF(join(directory, kSolidIcons).c_str(), 18.0f, &merge, kIconRange);
    fonts.outlineIconFont =
        atlas.AddFontFromFileTTF(join(directory, kOutlineIcons).c_str(), 18.0f, &merge, kIconRange);
    return fonts;
}
