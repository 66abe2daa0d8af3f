#include "DdsFileBuilder.h"
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkState.h"
#include "vulkan/Synchronization2.h"
#include "vulkan/VORNHelper.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

uint32_t bc1LevelBytes(uint32_t width, uint32_t height) {
    return std::max(1u, (width + 3) / 4) * std::max(1u, (height + 3) / 4) * 8;
}

/// A host-visible buffer with memory of its own, for reading images back.
class ReadbackBuffer {
public:
    explicit ReadbackBuffer(VkDeviceSize size) : size(size) {
        const VkDevice device = gpu().device;
        VkBufferCreateInfo bufferInfo{};
        bufferInfo.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        bufferInfo.size = size;
        bufferInfo.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
        bufferInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        expectSuccess(vkCreateBuffer(device, &bufferInfo, nullptr, &buffer), "vkCreateBuffer");
        VkMemoryRequirements requirements;
        vkGetBufferMemoryRequirements(device, buffer, &requirements);
        VkPhysicalDeviceMemoryProperties properties;
        vkGetPhysicalDeviceMemoryProperties(gpu().physicalDevice, &properties);
        const VkMemoryPropertyFlags wanted = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
        VkMemoryAllocateInfo allocateInfo{};
        allocateInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        allocateInfo.allocationSize = requirements.size;
        for (uint32_t type = 0; type < properties.memoryTypeCount; ++type) {
            if ((requirements.memoryTypeBits & (1u << type)) &&
                (properties.memoryTypes[type].propertyFlags & wanted) == wanted) {
                allocateInfo.memoryTypeIndex = type;
                break;
            }
        }
        expectSuccess(vkAllocateMemory(device, &allocateInfo, nullptr, &memory), "vkAllocateMemory");
        expectSuccess(vkBindBufferMemory(device, buffer, memory, 0), "vkBindBufferMemory");
    }
    ~ReadbackBuffer() {
        vkDestroyBuffer(gpu().device, buffer, nullptr);
        vkFreeMemory(gpu().device, memory, nullptr);
    }
    ReadbackBuffer(const ReadbackBuffer&) = delete;
    ReadbackBuffer& operator=(const ReadbackBuffer&) = delete;

    std::vector<uint8_t> bytes() const {
        void* mapped = nullptr;
        expectSuccess(vkMapMemory(gpu().device, memory, 0, size, 0, &mapped), "vkMapMemory");
        std::vector<uint8_t> copy(size);
        std::memcpy(copy.data(), mapped, size);
        vkUnmapMemory(gpu().device, memory);
        return copy;
    }

    VkDeviceSize size;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
};

/// The loader on an initialised framework, with either barrier form (parameter: synchronization 2).
class DdsTextureUpload : public FrameworkTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        initFramework(config());
        if (GetParam()) {
            if (!gpu().synchronization2) {
                GTEST_SKIP() << "the device has no VK_KHR_synchronization2";
            }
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
        folder = std::filesystem::temp_directory_path() / ("vorn-dds-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        hasSynchronization2 = false;
        cmdPipelineBarrier2 = nullptr;
        if (pool != VK_NULL_HANDLE) {
            vkDestroyCommandPool(gpu().device, pool, nullptr);
        }
        std::filesystem::remove_all(folder);
        FrameworkTest::TearDown();
    }

    /// Copies every level of a texture (left in shader-read-only layout) into one buffer, level by level.
    void readLevels(VkImage image, const std::vector<VkExtent2D>& extents, const ReadbackBuffer& target) {
        VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
        VkCommandBufferBeginInfo beginInfo{};
        beginSingleTimeCommands(gpu().device, pool, &commandBuffer, &beginInfo);
        expectSuccess(vkBeginCommandBuffer(commandBuffer, &beginInfo), "vkBeginCommandBuffer");

        VkImageMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_SHADER_READ_BIT;
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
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
            VkBufferImageCopy region{};
            region.bufferOffset = offset;
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 1};
            region.imageExtent = {extents[level].width, extents[level].height, 1};
            regions.push_back(region);
            offset += bc1LevelBytes(extents[level].width, extents[level].height);
        }
        vkCmdCopyImageToBuffer(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.buffer,
                               static_cast<uint32_t>(regions.size()), regions.data());
        expectSuccess(vkEndCommandBuffer(commandBuffer), "vkEndCommandBuffer");
        endSingleTimeCommands(gpu().device, gpu().queue, pool, &commandBuffer);
    }

    std::filesystem::path folder;
    VkCommandPool pool = VK_NULL_HANDLE;
};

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
        EXPECT_EQ(std::count(begin, end, uint8_t(0x10 + level)), static_cast<std::ptrdiff_t>(levelSize))
            << "level " << level << " (" << extents[level].width << " x " << extents[level].height << ")";
        offset += levelSize;
    }

    vkDestroyImageView(gpu().device, texture.view, nullptr);
    vornDestroyImageAndItsBackingMemory(texture.image);
}

TEST_P(DdsTextureUpload, AFileWithoutItsMipChainEndsInTheLevelErrorAndLeavesNothingBehind) {
    const std::string path = DdsFileBuilder("DXT1").extent(256, 256).mipCount(1).writeTo((folder / "flat.dds").string());

    EXPECT_TRUE(reportsFatalError(
        [&] { loadDdsTexture(gpu().device, gpu().queue, pool, path.c_str()); },
        "The specificed level[1] is not available in the DDS image file at path[" + path +
            "]. Your are probably trying to load a level > 0 from a file which does not contain mipmap levels."));
    EXPECT_TRUE(internal::resourceRecords().mImageMemories.empty());
    EXPECT_TRUE(internal::resourceRecords().mBufferMemories.empty());
}

INSTANTIATE_TEST_SUITE_P(Barriers, DdsTextureUpload, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "synchronization2" : "classic");
                         });

}  // namespace
}  // namespace vorn::test
