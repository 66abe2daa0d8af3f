// vornGetDdsImageInfo: every accepted block format reads as its sRGB Vulkan format, levels give
// their extents, and broken or unsupported files end in the matching fatal error.
#include "DdsFileBuilder.h"
#include "FatalErrorExpectations.h"
#include "TempFile.h"
#include "Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case carries a builder, not a path, so the test writes the file itself.
struct FormatCase {
    const char* name;
    DdsFileBuilder file;
    VkFormat format;
};

class DdsFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(DdsFormatTest, MapsToTheSrgbBlockFormat) {
    const TempDir folder;
    const std::string path = GetParam().file.writeTo((folder.path / "texture.dds").string());
    EXPECT_EQ(vornGetDdsImageInfo(path.c_str()).format, GetParam().format);
}

// For a DXT1 file the alpha flag chooses between the RGB and RGBA formats, while both DX10 BC1
// codes give RGBA. DXT2 shares its result with DXT3, and DXT4 with DXT5. The DX10 cases come in
// pairs, because a UNORM file must be reported as sRGB just like its sRGB twin.
INSTANTIATE_TEST_SUITE_P(
    Formats, DdsFormatTest,
    testing::Values(FormatCase{"Bc1Rgb", DdsFileBuilder("DXT1"), VK_FORMAT_BC1_RGB_SRGB_BLOCK},
                    FormatCase{"Bc1Rgba", DdsFileBuilder("DXT1").alphaFlag(), VK_FORMAT_BC1_RGBA_SRGB_BLOCK},
                    FormatCase{"Dxt2", DdsFileBuilder("DXT2"), VK_FORMAT_BC2_SRGB_BLOCK},
                    FormatCase{"Dxt3", DdsFileBuilder("DXT3"), VK_FORMAT_BC2_SRGB_BLOCK},
                    FormatCase{"Dxt4", DdsFileBuilder("DXT4"), VK_FORMAT_BC3_SRGB_BLOCK},
                    FormatCase{"Dxt5", DdsFileBuilder("DXT5"), VK_FORMAT_BC3_SRGB_BLOCK},
                    FormatCase{"Dx10Bc1Unorm", DdsFileBuilder::dx10(71), VK_FORMAT_BC1_RGBA_SRGB_BLOCK},
                    FormatCase{"Dx10Bc1Srgb", DdsFileBuilder::dx10(72), VK_FORMAT_BC1_RGBA_SRGB_BLOCK},
                    FormatCase{"Dx10Bc2Unorm", DdsFileBuilder::dx10(74), VK_FORMAT_BC2_SRGB_BLOCK},
                    FormatCase{"Dx10Bc2Srgb", DdsFileBuilder::dx10(75), VK_FORMAT_BC2_SRGB_BLOCK},
                    FormatCase{"Dx10Bc3Unorm", DdsFileBuilder::dx10(77), VK_FORMAT_BC3_SRGB_BLOCK},
                    FormatCase{"Dx10Bc3Srgb", DdsFileBuilder::dx10(78), VK_FORMAT_BC3_SRGB_BLOCK}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

class DdsFileTest : public testing::Test {
protected:
    // The file name is fixed, so a second call within one test would write to the same path.
    std::string write(const DdsFileBuilder& file) const {
        return file.writeTo((folder.path / "texture.dds").string());
    }
    TempDir folder;
};

TEST_F(DdsFileTest, EveryLevelHasItsExtentAndTheNextIsRejected) {
    const std::string path = write(DdsFileBuilder("DXT5").extent(64, 32).mipCount(7));
    // Each side halves per level and stops at 1: the height reaches 1 at level 5 and stays there
    // while the width goes from 2 to 1. A 64-wide image therefore has seven levels, 0 to 6.
    const uint32_t widths[] = {64, 32, 16, 8, 4, 2, 1};
    const uint32_t heights[] = {32, 16, 8, 4, 2, 1, 1};
    for (uint32_t level = 0; level < 7; ++level) {
        const VornDdsImageInfo info = vornGetDdsImageInfo(path.c_str(), level);
        EXPECT_EQ(info.width, widths[level]) << "level " << level;
        EXPECT_EQ(info.height, heights[level]) << "level " << level;
    }
    // Level 7 is the first one past the end, so this pins the upper bound exactly.
    EXPECT_TRUE(reportsFatalError([&] { vornGetDdsImageInfo(path.c_str(), 7); },
                                  "The specificed level[7] is not available in the DDS image file at path[" + path +
                                      "]. Your are probably trying to load a level > 0 from a file which does not "
                                      "contain mipmap levels."));
}

TEST_F(DdsFileTest, FileWithoutMipmapsHasOnlyLevelZero) {
    // No mip count is set here, which must leave level 0 readable and make level 1 already too
    // high.
    const std::string path = write(DdsFileBuilder("DXT1").extent(16, 16));
    EXPECT_EQ(vornGetDdsImageInfo(path.c_str(), 0).width, 16u);
    EXPECT_TRUE(reportsFatalError([&] { vornGetDdsImageInfo(path.c_str(), 1); },
                                  "The specificed level[1] is not available in the DDS image file at path[" + path +
                                      "]. Your are probably trying to load a level > 0 from a file which does not "
                                      "contain mipmap levels."));
}

struct BrokenFile {
    const char* name;
    DdsFileBuilder file;
    // Picks which of the two messages is expected: the file could be read but its format is not
    // accepted, or it could not be read as a DDS file at all.
    bool unsupported;  ///< else unreadable
};

class BrokenDdsFileTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenDdsFileTest, EndsInTheFatalError) {
    const TempDir folder;
    const std::string path = GetParam().file.writeTo((folder.path / "broken.dds").string());
    const std::string message = GetParam().unsupported
                                    ? "Unable to load DDS image file [" + path + "] due to an unsupported format."
                                    : "Unable to load DDS image file from path[" + path + "]";
    EXPECT_TRUE(reportsFatalError([&] { vornGetDdsImageInfo(path.c_str()); }, message));
}

// A BC1 block takes 8 bytes, so 8x8 with four levels needs 32 + 8 + 8 + 8 = 56 bytes, and a
// payload of 40 ends after the second level. A 4x4 image has only three levels, not 20. The huge
// extent is 2^28 blocks a side at 16 bytes each, 2^60 bytes in all, which would wrap to 0 in
// 32-bit arithmetic and seem to fit the tiny payload. The header cut at 60 bytes falls short of
// the 128 that the magic and header take.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDdsFileTest,
    testing::Values(BrokenFile{"UncompressedRgba8", DdsFileBuilder::rgba8(), true},
                    BrokenFile{"Bc7", DdsFileBuilder::dx10(98), true},
                    BrokenFile{"LastLevelMissing", DdsFileBuilder("DXT1").extent(8, 8).mipCount(4).payloadSize(40), false},
                    BrokenFile{"HeaderCutShort", DdsFileBuilder("DXT1").truncateTo(60), false},
                    BrokenFile{"LyingLevelCount", DdsFileBuilder("DXT1").extent(4, 4).mipCount(20).payloadSize(64),
                               false},
                    BrokenFile{"HugeExtentTinyPayload",
                               DdsFileBuilder("DXT5").extent(0x40000000, 0x40000000).payloadSize(16), false},
                    BrokenFile{"NotADdsFile", DdsFileBuilder("DXT1").magic("PNG "), false}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// A path that cannot be opened ends in the same message as a damaged file, so callers cannot tell
// the two apart by the text.
TEST(DdsMissingFileTest, IsUnreadable) {
    EXPECT_TRUE(reportsFatalError([] { vornGetDdsImageInfo("no/such/file.dds"); },
                                  "Unable to load DDS image file from path[no/such/file.dds]"));
}

}  // namespace
