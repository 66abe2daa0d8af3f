// vornLoadDdsImageIntoHostCoherentBuffer: the staging buffer holds exactly the bytes of the level.
#include "DdsFileBuilder.h"
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkQueries.h"

#include <filesystem>
#include <random>

namespace vorn::test {
namespace {

/// A fresh folder for DDS files, removed with the fixture.
class DdsStagingTest : public InitializedFrameworkTest {
protected:
    void SetUp() override {
        InitializedFrameworkTest::SetUp();
        // The random number keeps two runs on one machine from writing into each other's folder.
        folder = std::filesystem::temp_directory_path() / ("vorn-dds-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        InitializedFrameworkTest::TearDown();
    }
    // Each call targets the same texture.dds, so a test has to be done with one file before it
    // writes the next.
    std::string write(const DdsFileBuilder& file) const { return file.writeTo((folder / "texture.dds").string()); }

    /// The level's bytes as the builder fills them, read back from the buffer, which is then destroyed.
    void expectLevelBytes(VkBuffer buffer, size_t size, uint8_t fill) const {
        // Vulkan may round an allocation up past the size asked for, so only a lower bound can be
        // checked here.
        EXPECT_GE(vorn::internal::bufferAllocationSize(buffer), size);
        EXPECT_EQ(vorn::internal::readHostCoherentBuffer(buffer, size), std::vector<uint8_t>(size, fill));
        vornDestroyHostCoherentBufferAndItsBackingMemory(buffer);
    }

    std::filesystem::path folder;
};

// One case: the file to write, the level to ask for and the size that level must have. For
// example, level 1 of a 16 x 8 BC1 file is 8 x 4 texels, which is 2 x 1 blocks of 8 bytes, so 16
// bytes.
struct StagedLevel {
    const char* name;
    DdsFileBuilder file;
    uint32_t level;
    size_t bytes;  ///< of that level
};

class DdsLevelStagingTest : public DdsStagingTest, public testing::WithParamInterface<StagedLevel> {};

TEST_P(DdsLevelStagingTest, BufferHoldsTheLevel) {
    const std::string path = write(GetParam().file);
    const VkBuffer buffer = vornLoadDdsImageIntoHostCoherentBuffer(path.c_str(), GetParam().level);
    // The builder fills level k with 0x10 + k, so data taken from a neighbouring level shows up as
    // a wrong byte even when the size is right.
    expectLevelBytes(buffer, GetParam().bytes, static_cast<uint8_t>(0x10 + GetParam().level));
}

// 16 x 8 with 5 levels: 16x8, 8x4, 4x2, 2x1, 1x1; blocks of 8 bytes (BC1) or 16 bytes (BC2, BC3).
INSTANTIATE_TEST_SUITE_P(
    Levels, DdsLevelStagingTest,
    testing::Values(StagedLevel{"Bc1RgbBase", DdsFileBuilder("DXT1").extent(16, 8).mipCount(5), 0, 8 * 8},
                    StagedLevel{"Bc1RgbaSecond", DdsFileBuilder("DXT1").alphaFlag().extent(16, 8).mipCount(5), 1, 2 * 8},
                    StagedLevel{"Bc2Second", DdsFileBuilder("DXT3").extent(16, 8).mipCount(5), 1, 2 * 16},
                    StagedLevel{"Bc3Last", DdsFileBuilder("DXT5").extent(16, 8).mipCount(5), 4, 16},
                    StagedLevel{"Dx10Bc3SrgbBase", DdsFileBuilder::dx10(78).extent(16, 8).mipCount(5), 0, 8 * 16}),
    [](const testing::TestParamInfo<StagedLevel>& info) { return std::string(info.param.name); });

TEST_F(DdsStagingTest, LevelAboveTheLastIsClampedToTheLast) {
    const std::string path = write(DdsFileBuilder("DXT5").extent(16, 8).mipCount(5));
    // Level 99 becomes level 4, the last of five. It is 1 x 1 but still takes a whole BC3 block of
    // 16 bytes, filled with 0x10 + 4 = 0x14.
    expectLevelBytes(vornLoadDdsImageIntoHostCoherentBuffer(path.c_str(), 99), 16, 0x14);
}

TEST_F(DdsStagingTest, BrokenFilesAreFatalBeforeAnyBufferIsMade) {
    // Four BC1 levels from 8 x 8 need 32 + 8 + 8 + 8 = 56 bytes; the 40 written end after the
    // second level.
    const std::string truncated = write(DdsFileBuilder("DXT1").extent(8, 8).mipCount(4).payloadSize(40));
    EXPECT_TRUE(reportsFatalError([&] { vornLoadDdsImageIntoHostCoherentBuffer(truncated.c_str()); },
                                  "Unable to load DDS image file from path[" + truncated + "]"));
    // This goes to the same path as the truncated file, which is no longer needed. The expected
    // message differs: the format is refused here, not the reading.
    const std::string unsupported = write(DdsFileBuilder::rgba8().extent(8, 8));
    EXPECT_TRUE(reportsFatalError([&] { vornLoadDdsImageIntoHostCoherentBuffer(unsupported.c_str()); },
                                  "Unable to load DDS image file [" + unsupported + "] due to an unsupported format."));
}

}  // namespace
}  // namespace vorn::test
