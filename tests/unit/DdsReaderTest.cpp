/*
 * Builds DDS files in memory with a chained builder, parses them and checks the status, the format
 * and the place of each mip level in the data. Two parameterized suites do most of the work: one
 * for files that must parse, one for files that must be turned down with the result object left as
 * it was. Each table entry pairs a builder with its expected outcome. Separate tests cover the
 * level count, long mip chains and truncation at each length. The last two write to a temporary
 * directory and read by path, expecting the same answers as for bytes.
 */
#include "DdsFileBuilder.h"
#include "DdsReader.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

using vorn::DdsBlockFormat;
using vorn::DdsFile;
using vorn::DdsStatus;

namespace {

// Hands the parser a bare pointer and length, so it knows the extent of the data only from the
// size given here; the result comes back through out.
DdsStatus parse(const std::vector<uint8_t>& bytes, DdsFile& out) {
    return vorn::parseDds(bytes.data(), bytes.size(), out);
}

// Turns a case's readable name into a GoogleTest parameter name, which may not hold spaces or
// punctuation: "DXT1 alpha flag" becomes "DXT1_alpha_flag". Two cases of one suite must still
// differ after this mapping, because GoogleTest demands unique names.
std::string nameOf(const char* text) {
    std::string name;
    for (const char* c = text; *c; ++c) {
        // The cast matters because isalnum is undefined for negative values other than EOF, which
        // a signed char could yield.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// ---------------------------------------------------------------------------------------------
// Accepted formats: a 12x5 file with its full chain of 4 levels, which exercises both the
// rounding up to whole blocks and the rounding down of the halved extents.
// ---------------------------------------------------------------------------------------------

struct ExpectedLevel {
    // Extent in pixels, halved and rounded down from level to level but never below 1, so a height
    // of 5 gives 2, 1, 1.
    uint32_t width;
    uint32_t height;
    // Bytes at 8 per 4x4 block. Partial blocks count whole: 12x5 takes 3 x 2 = 6 blocks, so 48
    // bytes.
    size_t bc1Bytes;
    // The same block count at 16 bytes per block, so 6 blocks give 96 bytes.
    size_t bc2And3Bytes;
};
const ExpectedLevel k12x5Chain[] = {{12, 5, 48, 96}, {6, 2, 16, 32}, {3, 1, 8, 16}, {1, 1, 8, 16}};

struct AcceptedCase {
    const char* name;
    DdsFileBuilder file;
    DdsBlockFormat format;
    bool srgb;
    // Offset of level 0 from the start of the file: 128 after the 4-byte magic and the 124-byte
    // header, 148 when the 20-byte DX10 header follows.
    size_t payloadStart;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of a dump of the object's bytes.
std::ostream& operator<<(std::ostream& out, const AcceptedCase& c) { return out << c.name; }

class AcceptedFile : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedFile, GivesFormatAndEveryLevelInPlace) {
    const AcceptedCase& c = GetParam();
    // The extent and level count are set on a copy, which leaves the shared parameter as listed.
    // They apply to each case alike, so a payload size given in the table has to be worked out for
    // 12x5 with 4 levels.
    const std::vector<uint8_t> bytes = DdsFileBuilder(c.file).extent(12, 5).mipCount(4).bytes();
    DdsFile file{};
    ASSERT_EQ(parse(bytes, file), DdsStatus::Ok);

    EXPECT_EQ(file.format, c.format);
    EXPECT_EQ(file.srgb, c.srgb);
    // The result holds the entire input, header and trailing bytes included, which is why level
    // offsets count from the start of the file and not from the payload.
    EXPECT_EQ(file.data, bytes);
    // Has to stop the test on a mismatch, since the loop below indexes four levels.
    ASSERT_EQ(file.levels.size(), 4u);
    const bool bc1 = c.format == DdsBlockFormat::BC1_RGB || c.format == DdsBlockFormat::BC1_RGBA;
    // Running position at which the next level must start, as levels follow each other without
    // gaps. For a classic BC1 file the offsets are 128, 176, 192 and 200, and the chain ends at
    // 208.
    size_t offset = c.payloadStart;
    for (size_t i = 0; i < 4; ++i) {
        const vorn::DdsLevel& level = file.levels[i];
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(level.width, k12x5Chain[i].width);
        EXPECT_EQ(level.height, k12x5Chain[i].height);
        EXPECT_EQ(level.size, bc1 ? k12x5Chain[i].bc1Bytes : k12x5Chain[i].bc2And3Bytes);
        EXPECT_EQ(level.offset, offset);
        offset += level.size;
        // The builder fills level k with 0x10 + k: the level's bytes are exactly its own.
        ASSERT_LE(level.offset + level.size, file.data.size());
        // Looking at both the first and the last byte catches a range shifted in either direction,
        // since the neighbouring levels hold other values.
        EXPECT_EQ(file.data[level.offset], 0x10 + i);
        EXPECT_EQ(file.data[level.offset + level.size - 1], 0x10 + i);
    }
}

// Payload of one image, 80 bytes for BC1 and 160 for the 16-byte formats. The sums repeat the
// columns of k12x5Chain and must change with them; a cube map case multiplies them by its 6 faces,
// giving 480 bytes for BC1.
const size_t kBc1ChainBytes = 48 + 16 + 8 + 8;
const size_t kBc3ChainBytes = 96 + 32 + 16 + 16;

// The table fixes how formats fold together. Classic DXT1 is BC1_RGB unless the alpha flag is set,
// while BC1 from a DX10 header is BC1_RGBA. DXT2 and DXT3 both become BC2, DXT4 and DXT5 both
// become BC3. Typeless DX10 formats are taken as linear, so srgb is true only for 72, 75 and 78.
INSTANTIATE_TEST_SUITE_P(
    DdsReader, AcceptedFile,
    testing::Values(
        AcceptedCase{"DXT1", DdsFileBuilder("DXT1"), DdsBlockFormat::BC1_RGB, false, 128},
        AcceptedCase{"DXT1 alpha flag", DdsFileBuilder("DXT1").alphaFlag(), DdsBlockFormat::BC1_RGBA, false, 128},
        AcceptedCase{"DXT2", DdsFileBuilder("DXT2"), DdsBlockFormat::BC2, false, 128},
        AcceptedCase{"DXT3", DdsFileBuilder("DXT3"), DdsBlockFormat::BC2, false, 128},
        AcceptedCase{"DXT4", DdsFileBuilder("DXT4"), DdsBlockFormat::BC3, false, 128},
        AcceptedCase{"DXT5", DdsFileBuilder("DXT5"), DdsBlockFormat::BC3, false, 128},
        AcceptedCase{"DX10 70 BC1 typeless", DdsFileBuilder::dx10(70), DdsBlockFormat::BC1_RGBA, false, 148},
        AcceptedCase{"DX10 71 BC1 unorm", DdsFileBuilder::dx10(71), DdsBlockFormat::BC1_RGBA, false, 148},
        AcceptedCase{"DX10 72 BC1 srgb", DdsFileBuilder::dx10(72), DdsBlockFormat::BC1_RGBA, true, 148},
        AcceptedCase{"DX10 73 BC2 typeless", DdsFileBuilder::dx10(73), DdsBlockFormat::BC2, false, 148},
        AcceptedCase{"DX10 74 BC2 unorm", DdsFileBuilder::dx10(74), DdsBlockFormat::BC2, false, 148},
        AcceptedCase{"DX10 75 BC2 srgb", DdsFileBuilder::dx10(75), DdsBlockFormat::BC2, true, 148},
        AcceptedCase{"DX10 76 BC3 typeless", DdsFileBuilder::dx10(76), DdsBlockFormat::BC3, false, 148},
        AcceptedCase{"DX10 77 BC3 unorm", DdsFileBuilder::dx10(77), DdsBlockFormat::BC3, false, 148},
        AcceptedCase{"DX10 78 BC3 srgb", DdsFileBuilder::dx10(78), DdsBlockFormat::BC3, true, 148},
        // Of cube maps and arrays only the first image counts, whose levels come first.
        AcceptedCase{"classic cube map",
                     DdsFileBuilder("DXT1").caps2(DdsFileBuilder::kCaps2CubeMapAllFaces).payloadSize(6 * kBc1ChainBytes),
                     DdsBlockFormat::BC1_RGB, false, 128},
        AcceptedCase{"DX10 cube map",
                     DdsFileBuilder::dx10(78).miscFlag(DdsFileBuilder::kDx10MiscTextureCube).payloadSize(6 * kBc3ChainBytes),
                     DdsBlockFormat::BC3, true, 148},
        AcceptedCase{"DX10 array of 3", DdsFileBuilder::dx10(71).arraySize(3).payloadSize(3 * kBc1ChainBytes),
                     DdsBlockFormat::BC1_RGBA, false, 148},
        AcceptedCase{"trailing bytes", DdsFileBuilder("DXT5").payloadSize(kBc3ChainBytes + 100), DdsBlockFormat::BC3,
                     false, 128}),
    [](const testing::TestParamInfo<AcceptedCase>& info) { return nameOf(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Level count
// ---------------------------------------------------------------------------------------------

TEST(DdsReader, LevelCountNeedsTheFlagAndANonZeroCount) {
    struct Case {
        const char* name;
        DdsFileBuilder file;
        // Number of levels the parser must report, which differs from the declared count when the
        // flag is missing or the count is 0.
        size_t levels;
    };
    // The full chain of 16x16 has 5 levels, so the case with 3 also shows that a chain may stop
    // before 1x1. Where the flag or the count is missing, the file counts as having its base level
    // alone.
    const Case cases[] = {
        {"count without flag", DdsFileBuilder().extent(16, 16).mipCount(3, false), 1},
        {"flag with count 0", DdsFileBuilder().extent(16, 16).mipCount(0), 1},
        {"flag with count 1", DdsFileBuilder().extent(16, 16).mipCount(1), 1},
        {"flag with count 3", DdsFileBuilder().extent(16, 16).mipCount(3), 3},
        {"full chain of 1x1", DdsFileBuilder().extent(1, 1).mipCount(1), 1},
    };
    for (const Case& c : cases) {
        DdsFile file{};
        ASSERT_EQ(parse(c.file.bytes(), file), DdsStatus::Ok) << c.name;
        EXPECT_EQ(file.levels.size(), c.levels) << c.name;
    }
}

// 512 is 2 to the 9th, so halving down to 1 gives levels 0 to 9. Levels 8 and 9 are smaller than a
// block, yet each still takes a whole one.
TEST(DdsReader, FullChainOf512SquareEndsWithOneBlockAtLevel9) {
    const std::vector<uint8_t> bytes = DdsFileBuilder("DXT1").extent(512, 512).mipCount(10).bytes();
    DdsFile file{};
    ASSERT_EQ(parse(bytes, file), DdsStatus::Ok);
    ASSERT_EQ(file.levels.size(), 10u);
    // 512 / 4 = 128 blocks a side at 8 bytes each, 131072 bytes in all.
    EXPECT_EQ(file.levels[0].size, 128u * 128u * 8u);
    EXPECT_EQ(file.levels[8].width, 2u);
    const vorn::DdsLevel& last = file.levels[9];
    EXPECT_EQ(last.width, 1u);
    EXPECT_EQ(last.height, 1u);
    EXPECT_EQ(last.size, 8u);
    // The last level must end exactly at the end of the file, which ties together the sizes and
    // offsets of the levels in between that are not checked one by one.
    EXPECT_EQ(last.offset + last.size, bytes.size());
}

// The longer side sets the chain length: 1024 gives 11 levels. The height reaches 1 at level 9 and
// must stay there at level 10, where plain halving would give 0 and an empty level.
TEST(DdsReader, FullChainOfWideFileKeepsHalvingTheLongSide) {
    const std::vector<uint8_t> bytes = DdsFileBuilder("DXT5").extent(1024, 512).mipCount(11).bytes();
    DdsFile file{};
    ASSERT_EQ(parse(bytes, file), DdsStatus::Ok);
    ASSERT_EQ(file.levels.size(), 11u);
    EXPECT_EQ(file.levels[1].width, 512u);
    EXPECT_EQ(file.levels[1].height, 256u);
    EXPECT_EQ(file.levels[9].width, 2u);
    EXPECT_EQ(file.levels[9].height, 1u);
    EXPECT_EQ(file.levels[10].width, 1u);
    EXPECT_EQ(file.levels[10].height, 1u);
    EXPECT_EQ(file.levels[10].size, 16u);
    EXPECT_EQ(file.levels[10].offset + file.levels[10].size, bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Rejected files
// ---------------------------------------------------------------------------------------------

struct RejectedCase {
    const char* name;
    DdsFileBuilder file;
    // UnsupportedFormat presupposes a complete header: RGBA8 without any payload gets it, but
    // RGBA8 cut to 127 bytes, one short of the header, is Unreadable.
    DdsStatus status;
};

std::ostream& operator<<(std::ostream& out, const RejectedCase& c) { return out << c.name; }

class RejectedFile : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedFile, IsReportedAndLeavesTheResultAlone) {
    const RejectedCase& c = GetParam();
    DdsFile file{};
    // A marker level that a failing parse must leave in place. Without it, a parser that cleared
    // or refilled the levels before noticing the error could go undetected.
    file.levels.push_back({7, 7, 7, 7});
    EXPECT_EQ(parse(c.file.bytes(), file), c.status);
    ASSERT_EQ(file.levels.size(), 1u);
    EXPECT_EQ(file.levels[0].width, 7u);
    EXPECT_TRUE(file.data.empty());
}

// The payload comes to 56 bytes, and the short-payload cases depend on that sum: 48 drops exactly
// the last level, 55 only its final byte. Cases that vary it work on copies.
const DdsFileBuilder kEightSquareDxt1 = DdsFileBuilder("DXT1").extent(8, 8).mipCount(4);  // 32 + 8 + 8 + 8 bytes

// The overflow cases use extents whose wrapped size would fit the tiny payload. 0x40000 pixels are
// 0x10000 blocks a side, whose product is 2^32, or 0 in 32 bits. 0xFFFFFFFF pixels round up to
// 2^30 blocks a side, and 2^60 blocks of 16 bytes are 2^64, or 0 in 64 bits. That extent has a
// chain of 32 levels, so a count of 32 is valid and only the size can reject the file, while 33 is
// already one too many.
INSTANTIATE_TEST_SUITE_P(
    DdsReader, RejectedFile,
    testing::Values(
        // Formats other than BC1 to BC3, judged from a complete header whatever the payload.
        RejectedCase{"RGBA8", DdsFileBuilder::rgba8().extent(8, 8), DdsStatus::UnsupportedFormat},
        RejectedCase{"RGBA8 without payload", DdsFileBuilder::rgba8().extent(8, 8).payloadSize(0),
                     DdsStatus::UnsupportedFormat},
        RejectedCase{"DXT1 without FourCC flag", DdsFileBuilder("DXT1").pixelFormatFlags(0),
                     DdsStatus::UnsupportedFormat},
        RejectedCase{"BC4 ATI1", DdsFileBuilder("ATI1"), DdsStatus::UnsupportedFormat},
        RejectedCase{"BC5 ATI2", DdsFileBuilder("ATI2"), DdsStatus::UnsupportedFormat},
        RejectedCase{"DX10 BC7", DdsFileBuilder::dx10(98), DdsStatus::UnsupportedFormat},
        RejectedCase{"DX10 BC4 next to BC3", DdsFileBuilder::dx10(79), DdsStatus::UnsupportedFormat},
        RejectedCase{"DX10 R8G8B8A8", DdsFileBuilder::dx10(28), DdsStatus::UnsupportedFormat},
        RejectedCase{"DX10 BC1 texture 3D", DdsFileBuilder::dx10(71).dimension(DdsFileBuilder::kDimensionTexture3D),
                     DdsStatus::UnsupportedFormat},
        RejectedCase{"classic volume caps", DdsFileBuilder("DXT1").caps2(DdsFileBuilder::kCaps2Volume),
                     DdsStatus::UnsupportedFormat},
        RejectedCase{"classic depth 4", DdsFileBuilder("DXT1").depth(4), DdsStatus::UnsupportedFormat},
        // Incomplete or inconsistent headers.
        RejectedCase{"empty file", DdsFileBuilder().truncateTo(0), DdsStatus::Unreadable},
        RejectedCase{"truncated header", DdsFileBuilder().truncateTo(100), DdsStatus::Unreadable},
        RejectedCase{"RGBA8 truncated header", DdsFileBuilder::rgba8().truncateTo(127), DdsStatus::Unreadable},
        RejectedCase{"truncated DX10 header", DdsFileBuilder::dx10(71).truncateTo(147), DdsStatus::Unreadable},
        RejectedCase{"bad magic", DdsFileBuilder().magic("DDS_"), DdsStatus::Unreadable},
        RejectedCase{"header size 123", DdsFileBuilder().headerSize(123), DdsStatus::Unreadable},
        RejectedCase{"pixel format size 0", DdsFileBuilder().pixelFormatSize(0), DdsStatus::Unreadable},
        RejectedCase{"DX10 array size 0", DdsFileBuilder::dx10(71).arraySize(0), DdsStatus::Unreadable},
        RejectedCase{"width 0", DdsFileBuilder().extent(0, 4).payloadSize(8), DdsStatus::Unreadable},
        RejectedCase{"height 0", DdsFileBuilder().extent(4, 0).payloadSize(8), DdsStatus::Unreadable},
        // Level counts the extent cannot have: the chain of 8x8 is 4 long, no chain exceeds 32.
        RejectedCase{"mip count beyond chain", DdsFileBuilder("DXT1").extent(8, 8).mipCount(5), DdsStatus::Unreadable},
        RejectedCase{"mip count 40", DdsFileBuilder("DXT1").extent(8, 8).mipCount(40), DdsStatus::Unreadable},
        RejectedCase{"mip count 33 on widest extent",
                     DdsFileBuilder("DXT1").extent(0xFFFFFFFF, 1).mipCount(33).payloadSize(4096), DdsStatus::Unreadable},
        // Payloads shorter than the declared levels.
        RejectedCase{"missing last level", DdsFileBuilder(kEightSquareDxt1).payloadSize(48), DdsStatus::Unreadable},
        RejectedCase{"last level one byte short", DdsFileBuilder(kEightSquareDxt1).payloadSize(55),
                     DdsStatus::Unreadable},
        RejectedCase{"no payload", DdsFileBuilder(kEightSquareDxt1).payloadSize(0), DdsStatus::Unreadable},
        RejectedCase{"DX10 payload short", DdsFileBuilder::dx10(78).extent(8, 8).payloadSize(63),
                     DdsStatus::Unreadable},
        // Extents whose byte counts overflow 32 or 64 bits must not wrap around to a small size.
        RejectedCase{"width times height overflows",
                     DdsFileBuilder("DXT5").extent(0xFFFFFFFF, 0xFFFFFFFF).payloadSize(64), DdsStatus::Unreadable},
        RejectedCase{"width times height overflows with mip chain",
                     DdsFileBuilder("DXT5").extent(0xFFFFFFFF, 0xFFFFFFFF).mipCount(32).payloadSize(1024),
                     DdsStatus::Unreadable},
        RejectedCase{"block count wraps 32 bits", DdsFileBuilder("DXT1").extent(0x40000, 0x40000).payloadSize(64),
                     DdsStatus::Unreadable}),
    [](const testing::TestParamInfo<RejectedCase>& info) { return nameOf(info.param.name); });

// Every prefix of a valid file is a file with a short header or a short payload. The prefix lies
// in a buffer of exactly its size, so the sanitizer build catches any read beyond it.
TEST(DdsReader, EveryTruncationOfAValidFileIsUnreadable) {
    // One file with the classic header and one with the DX10 header, so the cuts fall inside both
    // kinds: 128 + 56 = 184 bytes and 148 + 80 = 228 bytes.
    for (const DdsFileBuilder& builder : {kEightSquareDxt1, DdsFileBuilder::dx10(78).extent(8, 4).mipCount(4)}) {
        const std::vector<uint8_t> bytes = builder.bytes();
        // Starts at 0, where the empty vector may hand the parser a null pointer, and stops one
        // byte short of the whole file.
        for (size_t length = 0; length < bytes.size(); ++length) {
            const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
            DdsFile file{};
            ASSERT_EQ(parse(prefix, file), DdsStatus::Unreadable) << "length " << length;
        }
        DdsFile file{};
        // The uncut file must parse, which shows that the failures above came from the missing
        // bytes alone.
        EXPECT_EQ(parse(bytes, file), DdsStatus::Ok);
    }
}

// ---------------------------------------------------------------------------------------------
// Files on disk
// ---------------------------------------------------------------------------------------------

TEST(DdsReader, ReadsAFileWhole) {
    TempDir dir;
    // 256 is 2 to the 8th, so the full chain has 9 levels; the height of 128 reaches 1 a level
    // earlier and stays there.
    const DdsFileBuilder builder = DdsFileBuilder::dx10(72).extent(256, 128).mipCount(9);
    const std::string path = builder.writeTo((dir.path / "albedo.dds").string());
    DdsFile file{};
    ASSERT_EQ(vorn::readDdsFile(path, file), DdsStatus::Ok);
    EXPECT_EQ(file.data, builder.bytes());
    EXPECT_EQ(file.format, DdsBlockFormat::BC1_RGBA);
    EXPECT_TRUE(file.srgb);
    ASSERT_EQ(file.levels.size(), 9u);
    EXPECT_EQ(file.levels[8].width, 1u);
    EXPECT_EQ(file.levels[8].offset + file.levels[8].size, file.data.size());
}

TEST(DdsReader, FileStatusesMatchThoseOfTheBytes) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        DdsStatus status;
    };
    // Building the array also writes the two files, so they are on disk before the loop starts.
    // The cut at 150 bytes keeps the whole header and 22 of the 56 payload bytes, so the file
    // fails on its payload.
    const Case cases[] = {
        {"missing file", (dir.path / "missing.dds").string(), DdsStatus::Unreadable},
        {"folder", dir.path.string(), DdsStatus::Unreadable},
        {"RGBA8 file", DdsFileBuilder::rgba8().writeTo((dir.path / "rgba.dds").string()), DdsStatus::UnsupportedFormat},
        {"truncated file", DdsFileBuilder(kEightSquareDxt1).truncateTo(150).writeTo((dir.path / "cut.dds").string()),
         DdsStatus::Unreadable},
    };
    for (const Case& c : cases) {
        DdsFile file{};
        EXPECT_EQ(vorn::readDdsFile(c.path, file), c.status) << c.name;
        // A failed read must leave the result without levels, as a failed parse does.
        EXPECT_TRUE(file.levels.empty()) << c.name;
    }
}

}  // namespace
