#include "hud/HudFonts.h"

#include "Utils.h"

#include <imgui.h>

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

// ImGui reads the range when the atlas is built, long after the fonts were added.
const ImWchar kIconRange[] = {static_cast<ImWchar>(kHudIconFirst), static_cast<ImWchar>(kHudIconLast), 0};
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

HudFonts addHudFonts(ImFontAtlas& atlas, const std::string& directory) {
    requireHudFontFiles(directory);

    HudFonts fonts;
    fonts.largeFont = atlas.AddFontFromFileTTF(join(directory, kBold).c_str(), 42.0f, nullptr, kTextRange);
    fonts.headingFont = atlas.AddFontFromFileTTF(join(directory, kBold).c_str(), 22.0f, nullptr, kTextRange);
    fonts.textFont = atlas.AddFontFromFileTTF(join(directory, kRegular).c_str(), 18.0f, nullptr, kTextRange);

    ImFontConfig merge;
    merge.MergeMode = true;
    fonts.solidIconFont = atlas.AddFontFromFileTTF(join(directory, kSolidIcons).c_str(), 18.0f, &merge, kIconRange);
    fonts.outlineIconFont =
        atlas.AddFontFromFileTTF(join(directory, kOutlineIcons).c_str(), 18.0f, &merge, kIconRange);
    return fonts;
}
