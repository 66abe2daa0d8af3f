// The HUD's fonts: their order in the atlas, the merged icons, and missing or broken font files.
#include "HudFrameFixture.h"

#include "FatalErrorExpectations.h"
#include "TempFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Checks which fonts the HUD puts into an ImGui atlas and how loading stops on a missing or broken
// file. The first test reads the atlas that the fixture's SetUp has already filled and built. The
// failure tests need no ImGui context: each copies the font cache into a temporary directory,
// spoils one file there and hands addHudFonts an atlas of its own. They then expect a fatal error
// naming the spoiled file, and an atlas that still has no fonts. Without the cached fonts, the
// tests are skipped.
TEST_F(HudFrameTest, AtlasHoldsTheFontsInTheirOrderWithTheIconsMergedIntoTheTextFont) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Fatal, since the lines below index the six entries: three plain fonts, then their three
    // outline fonts.
    ASSERT_EQ(atlas.Fonts.Size, 6);
    EXPECT_EQ(atlas.Fonts[0], fonts.largeFont);  // ImGui's default font
    EXPECT_EQ(atlas.Fonts[1], fonts.headingFont);
    EXPECT_EQ(atlas.Fonts[2], fonts.textFont);
    EXPECT_EQ(atlas.Fonts[3], fonts.largeOutline);
    EXPECT_EQ(atlas.Fonts[4], fonts.headingOutline);
    EXPECT_EQ(atlas.Fonts[5], fonts.textOutline);
    EXPECT_FLOAT_EQ(fonts.largeFont->FontSize, 42.0f);
    EXPECT_FLOAT_EQ(fonts.headingFont->FontSize, 22.0f);
    EXPECT_FLOAT_EQ(fonts.textFont->FontSize, 18.0f);
    EXPECT_EQ(fonts.solidIconFont, fonts.textFont);
    EXPECT_EQ(fonts.outlineIconFont, fonts.textFont);

    // Both icon faces merged into the text font, limited to the icon range, and into its outline
    // font with only the icon the HUD draws: the heart.
    ASSERT_EQ(atlas.ConfigData.Size, 10);
    // Where a merged face sits in ConfigData, the font it must go into and its one glyph range.
    // Merged faces add a config but no font, so ten configs minus these four leave the six fonts.
    struct Merged {
        int index;
        const ImFont* font;
        ImWchar first;
        ImWchar last;
    };
    const Merged merged[] = {{3, fonts.textFont, kHudIconFirst, kHudIconLast},
                             {4, fonts.textFont, kHudIconFirst, kHudIconLast},
                             {8, fonts.textOutline, 0xF004, 0xF004},
                             {9, fonts.textOutline, 0xF004, 0xF004}};
    for (const Merged& expected : merged) {
        const ImFontConfig& config = atlas.ConfigData[expected.index];
        EXPECT_TRUE(config.MergeMode) << expected.index;
        EXPECT_EQ(config.DstFont, expected.font) << expected.index;
        EXPECT_FLOAT_EQ(config.SizePixels, 18.0f) << expected.index;
        EXPECT_EQ(config.GlyphRanges[0], expected.first) << expected.index;
        EXPECT_EQ(config.GlyphRanges[1], expected.last) << expected.index;
        // ImGui glyph ranges are inclusive pairs ended by a zero, so a zero in the third place
        // proves there is just one pair.
        EXPECT_EQ(config.GlyphRanges[2], 0) << expected.index;
    }
    EXPECT_GT(atlas.TexWidth, 0);
    EXPECT_LE(atlas.TexWidth * atlas.TexHeight, 2048 * 2048) << "the outline fonts doubled the atlas";
    // The plain FindGlyph would answer with the fallback glyph for a missing icon, and the check
    // would then prove nothing.
    EXPECT_NE(fonts.textFont->FindGlyphNoFallback(0xF004), nullptr) << "heart";
    EXPECT_NE(fonts.textOutline->FindGlyphNoFallback(0xF004), nullptr) << "heart";
    EXPECT_EQ(fonts.largeFont->FindGlyphNoFallback(0xF004), nullptr);

    // Each outline font is its text font again: the same file at the same size, rasterised alike.
    for (int index = 0; index < 5; ++index) {
        const ImFontConfig& plain = atlas.ConfigData[index];
        // The outline configs repeat the plain ones five places on: 0 pairs with 5, and the merged
        // icon faces 3 and 4 with 8 and 9.
        const ImFontConfig& outline = atlas.ConfigData[index + 5];
        EXPECT_STREQ(outline.Name, plain.Name) << index;
        EXPECT_FLOAT_EQ(outline.SizePixels, plain.SizePixels) << index;
        EXPECT_EQ(outline.OversampleH, plain.OversampleH) << index;
        EXPECT_EQ(outline.OversampleV, plain.OversampleV) << index;
        // Merged faces are left out because their ranges differ on purpose: the whole icon range
        // in the text font, the heart alone in its outline.
        if (!plain.MergeMode) {
            EXPECT_EQ(outline.GlyphRanges, plain.GlyphRanges) << index;
        }
    }
    EXPECT_EQ(hudOutlineFontOf(fonts, fonts.largeFont), fonts.largeOutline);
    EXPECT_EQ(hudOutlineFontOf(fonts, fonts.headingFont), fonts.headingOutline);
    EXPECT_EQ(hudOutlineFontOf(fonts, fonts.textFont), fonts.textOutline);
    // An outline font has no outline of its own, and null says so.
    EXPECT_EQ(hudOutlineFontOf(fonts, fonts.textOutline), nullptr);
}

// One way to spoil one of the four font files; the other three stay whole.
struct BadFontCase {
    const char* name;
    const char* file;
    const char* content;  ///< null: the file is missing
    const char* message;  ///< followed by the file's path
};

class BadHudFont : public testing::TestWithParam<BadFontCase> {};

TEST_P(BadHudFont, IsFatalAndNamesTheFileBeforeAnyFontIsAdded) {
    const BadFontCase& bad = GetParam();
    const fs::path cache = VORN_FONT_DIR;
    // One file stands for the whole cache here. If another were missing, copy_file would throw and
    // the test would fail, not skip.
    if (!fs::exists(cache / "font_awesome_outline.otf")) {
        GTEST_SKIP() << "HUD fonts missing from " << VORN_FONT_DIR << ": run scripts/fetch-fonts.sh";
    }
    TempDir fontDir;
    for (const char* file : {"Orbitron-bold.ttf", "Orbitron-regular.ttf", "font_awesome_solid.otf",
                             "font_awesome_outline.otf"}) {
        fs::copy_file(cache / file, fontDir.path / file);
    }
    // Removed in each case: with null content it stays missing, otherwise the new content takes
    // its place.
    fs::remove(fontDir.path / bad.file);
    if (bad.content != nullptr) fontDir.write(bad.file, bad.content);

    ImFontAtlas atlas;
    const std::string directory = fontDir.path.string();
    EXPECT_TRUE(reportsFatalError([&] { addHudFonts(atlas, directory); },
                                  std::string(bad.message) + directory + "/" + bad.file, nullptr, "Hud"));
    // The icon faces follow the three text fonts, so an empty atlas when an icon file is missing
    // shows that the file was checked before the first font went in.
    EXPECT_EQ(atlas.Fonts.Size, 0);
}

TEST(HudFonts, ACutOffFontIsFatalAndNamesTheFile) {
    const fs::path cache = VORN_FONT_DIR;
    if (!fs::exists(cache / "font_awesome_outline.otf")) {
        GTEST_SKIP() << "HUD fonts missing from " << VORN_FONT_DIR << ": run scripts/fetch-fonts.sh";
    }
    const char* const files[] = {"Orbitron-bold.ttf", "Orbitron-regular.ttf", "font_awesome_solid.otf",
                                 "font_awesome_outline.otf"};
    for (const char* cut : files) {
        TempDir fontDir;
        for (const char* file : files) {
            fs::copy_file(cache / file, fontDir.path / file);
        }
        // The first half: signature and table directory intact, the tables' data not.
        std::ifstream in(cache / cut, std::ios::binary);
        // The extra parentheses make this a variable; without them it would declare a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(fontDir.path / cut);
        // The temporary stream closes at the end of the statement, so the half file is on disk
        // before addHudFonts reads it. An odd size rounds down: 1001 bytes leave 500.
        std::ofstream(fontDir.path / cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

        ImFontAtlas atlas;
        const std::string directory = fontDir.path.string();
        EXPECT_TRUE(reportsFatalError([&] { addHudFonts(atlas, directory); },
                                      "Font file is cut off or damaged: " + directory + "/" + cut, nullptr, "Hud"))
            << cut;
        EXPECT_EQ(atlas.Fonts.Size, 0);
    }
}

// Covers a missing text font, a missing icon font and two files whose content is no font. The
// messages end in a space because the test appends the path to them.
INSTANTIATE_TEST_SUITE_P(
    Hud, BadHudFont,
    testing::Values(BadFontCase{"BoldMissing", "Orbitron-bold.ttf", nullptr, "Could not open font file "},
                    BadFontCase{"OutlineIconsMissing", "font_awesome_outline.otf", nullptr, "Could not open font file "},
                    BadFontCase{"RegularEmpty", "Orbitron-regular.ttf", "", "Not a font file: "},
                    BadFontCase{"SolidIconsIsText", "font_awesome_solid.otf", "<html>not found</html>",
                                "Not a font file: "}),
    [](const testing::TestParamInfo<BadFontCase>& info) { return info.param.name; });

}  // namespace
