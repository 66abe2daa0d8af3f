/*
 * Writes small DDS files to a temporary folder, loads them through the texture loaders on a real
 * device and checks the result byte by byte. Each case runs twice, once with the synchronization 2
 * barrier switched on through two globals and once with the classic one. The success cases copy
 * every mip level back into one tightly packed buffer and walk it with the same size function that
 * laid it out. The error cases compare the fatal message, then require the framework's image and
 * buffer records to be empty.
 */
#include "DdsFileBuilder.h"
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkState.h"
#include "ReadbackBuffer.h"
#include "vulkan/Synchronization2.h"
#include "vulkan/VORNHelper.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

// BC1 stores 8 bytes per 4 x 4 block, and a partial block still takes a whole one. 512 x 512 is
// 128 x 128 blocks, or 131072 bytes; 2 x 2 and 1 x 1 are one block each, 8 bytes.
uint32_t bc1LevelBytes(uint32_t width, uint32_t height) {
    return std::max(1u, (width + 3) / 4) * std::max(1u, (height + 3) / 4) * 8;
}

/// The loader on an initialised framework, with either barrier form (parameter: synchronization 2).
class DdsTextureUpload : public FrameworkTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        initFramework(config());
        if (GetParam()) {
            // A skip here leaves SetUp before the pool and the folder exist. GoogleTest still
            // calls TearDown, which is why that checks the pool for null.
            if (!gpu().synchronization2) {
                GTEST_SKIP() << "the device has no VK_KHR_synchronization2";
            }
            // An extension command has to be looked up at run time. It is fetched before the flag
            // below is set, so the flag is never true with a null pointer behind it.
            cmdPipelineBarrier2 = reinterpret_cast<PFN_vkCmdPipelineBarrier2KHR>(
                vkGetDeviceProcAddr(gpu().device, "vkCmdPipelineBarrier2KHR"));
            ASSERT_NE(cmdPipelineBarrier2, nullptr);
        }
        hasSynchronization2 = GetParam();

        VkCommandPoolCreateInfo poolInfo{};
        poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        poolInfo.queueFamilyIndex = gpu().queueFamily;
        expectSuccess(vkCreateCommandPool(gpu().device, &poolInfo, nullptr, &pool), "vkCreateCommandPool");

        std::random_device seed;
        // The random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() / ("vorn-dds-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        // Both are globals that outlive the fixture. Left set, they would carry this device's
        // function pointer into the next test.
        hasSynchronization2 = false;
        cmdPipelineBarrier2 = nullptr;
        if (pool != VK_NULL_HANDLE) {
            // A command pool has to be destroyed while its device still exists, hence before the
            // base class tears down.
            vkDestroyCommandPool(gpu().device, pool, nullptr);
        }
        std::filesystem::remove_all(folder);
        FrameworkTest::TearDown();
    }

    /// Copies every level of a texture (left in shader-read-only layout) into one buffer, level by
    /// level, each taking `levelBytes(extent)` bytes.
    void readLevels(VkImage image, const std::vector<VkExtent2D>& extents, const ReadbackBuffer& target,
                    uint32_t (*levelBytes)(uint32_t, uint32_t) = bc1LevelBytes) {
        // The extents must start at level 0 and match the image's levels, and `levelBytes` must
        // match its format, because nothing here asks the image. The levels stay in
        // transfer-source layout afterwards; the callers only destroy the image after this.
        VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
        VkCommandBufferBeginInfo beginInfo{};
        beginSingleTimeCommands(gpu().device, pool, &commandBuffer, &beginInfo);
        expectSuccess(vkBeginCommandBuffer(commandBuffer, &beginInfo), "vkBeginCommandBuffer");

        VkImageMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_SHADER_READ_BIT;
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
        // The old layout has to be the one the loader really left the image in, or the contents
        // would not survive the transition.
        barrier.oldLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
        barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = image;
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, static_cast<uint32_t>(extents.size()), 0, 1};
        vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                             nullptr, 0, nullptr, 1, &barrier);

        VkDeviceSize offset = 0;
        std::vector<VkBufferImageCopy> regions;
        for (uint32_t level = 0; level < extents.size(); ++level) {
            // Row length and image height stay 0, which means tightly packed rows. For a 512 x 512
            // BC1 chain level 1 therefore starts at byte 131072, straight after level 0.
            VkBufferImageCopy region{};
            region.bufferOffset = offset;
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 1};
            region.imageExtent = {extents[level].width, extents[level].height, 1};
            regions.push_back(region);
            offset += levelBytes(extents[level].width, extents[level].height);
        }
        vkCmdCopyImageToBuffer(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.buffer,
                               static_cast<uint32_t>(regions.size()), regions.data());
        expectSuccess(vkEndCommandBuffer(commandBuffer), "vkEndCommandBuffer");
        endSingleTimeCommands(gpu().device, gpu().queue, pool, &commandBuffer);
    }

    std::filesystem::path folder;
    VkCommandPool pool = VK_NULL_HANDLE;
};

// 512 x 512 down to 1 x 1 is exactly ten levels, so the last ones are smaller than a BC1 block and
// exercise the rounding up to a whole block.
TEST_P(DdsTextureUpload, UploadsEveryLevelOfAFullMipChain) {
    const std::string path = DdsFileBuilder("DXT1").extent(512, 512).mipCount(10).writeTo((folder / "chain.dds").string());

    const Texture texture = loadDdsTexture(gpu().device, gpu().queue, pool, path.c_str());
    ASSERT_NE(texture.image, VK_NULL_HANDLE);
    ASSERT_NE(texture.view, VK_NULL_HANDLE);
    EXPECT_EQ(internal::resourceRecords().mBufferMemories.size(), 0u) << "every staging buffer released";

    std::vector<VkExtent2D> extents;
    VkDeviceSize total = 0;
    for (uint32_t level = 0; level < 10; ++level) {
        extents.push_back({512u >> level, 512u >> level});
        total += bc1LevelBytes(extents.back().width, extents.back().height);
    }
    const ReadbackBuffer readback(total);
    readLevels(texture.image, extents, readback);

    // The builder fills level k with the byte 0x10 + k.
    const std::vector<uint8_t> bytes = readback.bytes();
    size_t offset = 0;
    for (uint32_t level = 0; level < 10; ++level) {
        const size_t levelSize = bc1LevelBytes(extents[level].width, extents[level].height);
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        const auto end = begin + static_cast<std::ptrdiff_t>(levelSize);
        // The count equals the level size only if every byte is right. Level 9, for instance, must
        // be eight bytes of 0x19; a level uploaded from the wrong file offset would show another
        // level's byte.
        EXPECT_EQ(std::count(begin, end, uint8_t(0x10 + level)), static_cast<std::ptrdiff_t>(levelSize))
            << "level " << level << " (" << extents[level].width << " x " << extents[level].height << ")";
        offset += levelSize;
    }

    vkDestroyImageView(gpu().device, texture.view, nullptr);
    vornDestroyImageAndItsBackingMemory(texture.image);
}

// The file holds only level 0, so the request for level 1 fails. Empty records afterwards mean
// that whatever the loader had allocated by then was released on the error path too.
TEST_P(DdsTextureUpload, AFileWithoutItsMipChainEndsInTheLevelErrorAndLeavesNothingBehind) {
    const std::string path = DdsFileBuilder("DXT1").extent(256, 256).mipCount(1).writeTo((folder / "flat.dds").string());

    EXPECT_TRUE(reportsFatalError(
        [&] { loadDdsTexture(gpu().device, gpu().queue, pool, path.c_str()); },
        "The specificed level[1] is not available in the DDS image file at path[" + path +
            "]. Your are probably trying to load a level > 0 from a file which does not contain mipmap levels."));
    EXPECT_TRUE(internal::resourceRecords().mImageMemories.empty());
    EXPECT_TRUE(internal::resourceRecords().mBufferMemories.empty());
}

/// A BC1 payload of `levels` levels from `width` x `height`, every block of level k one flat grey
/// whose 5-bit red, 6-bit green and 5-bit blue are `red5[k]`, 2 x `red5[k]` and `red5[k]`.
std::vector<uint8_t> flatGreyLevels(uint32_t width, uint32_t height, const std::vector<uint16_t>& red5) {
    std::vector<uint8_t> payload;
    for (uint32_t level = 0; level < red5.size(); ++level) {
        // Grey 8 packs as 8 << 11 | 16 << 5 | 8 = 0x4208. Green has one bit more, so its doubled
        // value expands to 65 where red and blue give 66; the expected bytes therefore fit red or
        // blue, not green.
        const uint16_t colour = static_cast<uint16_t>(red5[level] << 11 | (2 * red5[level]) << 5 | red5[level]);
        // The size is clamped to 1 so that a chain longer than the shorter side needs still gets
        // blocks. For 16 x 16 the five levels take 16, 4, 1, 1 and 1 blocks, 184 bytes in all.
        const uint32_t blocks = bc1LevelBytes(std::max(1u, width >> level), std::max(1u, height >> level)) / 8;
        for (uint32_t block = 0; block < blocks; ++block) {
            // Both end colours the same and every index 0: each texel is that colour.
            const uint8_t bytes[8] = {uint8_t(colour & 0xFF), uint8_t(colour >> 8), uint8_t(colour & 0xFF),
                                      uint8_t(colour >> 8), 0, 0, 0, 0};
            // BC1 stores its end colours low byte first, so 0x4208 goes in as 08 42, twice,
            // followed by four zero index bytes.
            payload.insert(payload.end(), bytes, bytes + 8);
        }
    }
    return payload;
}

// Has the signature `readLevels` expects. Uncompressed texels need no block rounding: 1 x 1 is 4
// bytes.
uint32_t rgba8LevelBytes(uint32_t width, uint32_t height) { return width * height * 4; }

// 5-bit channels whose 8-bit expansions are unambiguous: 0, 8 -> 66, 16 -> 132, 31 -> 255.
constexpr uint8_t expand5(uint16_t value) { return value == 0 ? 0 : value == 8 ? 66 : value == 16 ? 132 : 255; }

TEST_P(DdsTextureUpload, PacksTheMaterialMapsIntoTheRedGreenAndBlueOfOneTextureAtEveryLevel) {
    // 16 x 16: five levels, each map with its own value per level.
    const std::vector<uint16_t> metallic = {0, 8, 16, 31, 0};
    // At every level the three maps hold three different values, and each map changes from one
    // level to the next. A swapped channel or a wrong level therefore cannot pass unnoticed.
    const std::vector<uint16_t> roughness = {31, 16, 8, 0, 16};
    const std::vector<uint16_t> occlusion = {16, 31, 0, 8, 31};
    // The number of values must equal the mip count, since the payload gets one level per value.
    const auto write = [&](const char* name, const std::vector<uint16_t>& values) {
        return DdsFileBuilder("DXT1").extent(16, 16).mipCount(5).payload(flatGreyLevels(16, 16, values))
            .writeTo((folder / name).string());
    };
    const Texture texture = loadMaterialTexture(gpu().device, gpu().queue, pool,
                                                {write("m.dds", metallic), write("r.dds", roughness),
                                                 write("ao.dds", occlusion)});
    EXPECT_EQ(internal::resourceRecords().mBufferMemories.size(), 0u) << "every staging buffer released";

    std::vector<VkExtent2D> extents;
    VkDeviceSize total = 0;
    for (uint32_t level = 0; level < 5; ++level) {
        extents.push_back({16u >> level, 16u >> level});
        total += rgba8LevelBytes(extents.back().width, extents.back().height);
    }
    const ReadbackBuffer readback(total);
    readLevels(texture.image, extents, readback, rgba8LevelBytes);
    const std::vector<uint8_t> bytes = readback.bytes();
    size_t offset = 0;
    for (uint32_t level = 0; level < 5; ++level) {
        // Level 1 has greys 8, 16 and 31, so each of its texels must be (66, 132, 255, 255).
        // `expand5` knows only the greys 0, 8, 16 and 31; a new value in the tables above would
        // come out as 255.
        const uint8_t expected[4] = {expand5(metallic[level]), expand5(roughness[level]), expand5(occlusion[level]),
                                     255};
        const uint32_t texels = extents[level].width * extents[level].height;
        int wrong = 0;
        for (uint32_t texel = 0; texel < texels; ++texel, offset += 4) {
            // Wrong texels are counted rather than reported singly, which gives at most one
            // failure per level.
            wrong += std::memcmp(&bytes[offset], expected, 4) != 0;
        }
        // By now `offset` stands past the level, so the message steps back 4 x `texels` to reach
        // texel 0. After level 0 that is 1024 - 4 * 256 = 0.
        EXPECT_EQ(wrong, 0) << "level " << level << ": texel 0 is (" << int(bytes[offset - 4 * texels]) << ", "
                            << int(bytes[offset - 4 * texels + 1]) << ", " << int(bytes[offset - 4 * texels + 2])
                            << ", " << int(bytes[offset - 4 * texels + 3]) << "), expected (" << int(expected[0])
                            << ", " << int(expected[1]) << ", " << int(expected[2]) << ", 255)";
    }
    vkDestroyImageView(gpu().device, texture.view, nullptr);
    vornDestroyImageAndItsBackingMemory(texture.image);
}

// Both files have full chains for their size (16 x 16 with five levels, 8 x 8 with four), so only
// the difference in size can be at fault. The metallic file also serves as occlusion, which leaves
// roughness as the single odd one.
TEST_P(DdsTextureUpload, MaterialMapsOfDifferentSizesEndInAnErrorNamingTheOddOne) {
    const std::string metallic = DdsFileBuilder("DXT1").extent(16, 16).mipCount(5).writeTo((folder / "m.dds").string());
    const std::string roughness = DdsFileBuilder("DXT1").extent(8, 8).mipCount(4).writeTo((folder / "r.dds").string());
    EXPECT_TRUE(reportsFatalError(
        [&] { loadMaterialTexture(gpu().device, gpu().queue, pool, {metallic, roughness, metallic}); },
        "material map \"" + roughness + "\" is 8x8, but \"" + metallic +
            "\" is 16x16; the metallic, roughness and ambient-occlusion maps must be the same size",
        nullptr, "VORNHelper"));
    EXPECT_TRUE(internal::resourceRecords().mImageMemories.empty());
    EXPECT_TRUE(internal::resourceRecords().mBufferMemories.empty());
}

// The parameter becomes the test name's suffix. On a device without the extension the
// "synchronization2" half is skipped and "classic" still runs.
INSTANTIATE_TEST_SUITE_P(Barriers, DdsTextureUpload, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "synchronization2" : "classic");
                         });

}  // namespace
}  // namespace vorn::test
