#include "vulkan/WindowCapture.h"

#include "Utils.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"


namespace {
const char* const kUnit = "WindowCapture";

/// Whether the format stores blue first; only the 8-bit four-channel formats are read.
bool blueFirst(VkFormat format) { return format == VK_FORMAT_B8G8R8A8_UNORM || format == VK_FORMAT_B8G8R8A8_SRGB; }

bool readable(VkFormat format) {
    return blueFirst(format) || format == VK_FORMAT_R8G8B8A8_UNORM || format == VK_FORMAT_R8G8B8A8_SRGB;
}

/// From the window pass's end to the copy. The pass's last dependency (the framework's) ends at
/// bottom of pipe, an empty second scope that nothing chains onto, so its final layout transition
/// is waited for through all commands; the attachment's writes are made visible to the copy.
void readyForCopy(VkCommandBuffer commandBuffer, VkImage image) {
    VkImageMemoryBarrier transition{};
    transition.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    transition.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    transition.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    transition.oldLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    transition.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    transition.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    transition.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    transition.image = image;
    transition.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                         nullptr, 0, nullptr, 1, &transition);
}
}  // namespace

std::string WindowCapture::unavailableBecause() const {
    if (!context->swapchainCopyable()) {
        return "the window's surface does not allow copying its pictures";
    }
    if (!readable(context->colorFormat())) {
        return "the window's pixel format is not one of 8 bits a channel";
    }
    return "";
}

void WindowCapture::record(VkCommandBuffer commandBuffer) {
    const VkExtent2D extent = context->extent();
    const VkDeviceSize size = static_cast<VkDeviceSize>(extent.width) * extent.height * 4;
    if (buffer.buffer == VK_NULL_HANDLE || buffer.size != size) {
        // No frame in flight holds the old one: each frame is waited for before the next begins.
        buffer.destroy();
        VORN_REQUIRE_VK(context->createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                              VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT |
                                                  VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                              &buffer, size),
                        kUnit);
    }
    copied = extent;
    const VkImage image = context->swapchainImage(vornGetCurrentSwapchainImageIndex());
    readyForCopy(commandBuffer, image);
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {extent.width, extent.height, 1};
    vkCmdCopyImageToBuffer(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer.buffer, 1, &region);
    setImageLayout(commandBuffer, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                   VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_PIPELINE_STAGE_TRANSFER_BIT,
                   VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
    // The host reads the buffer once the frame's fence has signalled.
    VkBufferMemoryBarrier toHost{};
    toHost.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    toHost.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    toHost.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    toHost.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toHost.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toHost.buffer = buffer.buffer;
    toHost.size = VK_WHOLE_SIZE;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 0, nullptr, 1,
                         &toHost, 0, nullptr);
}

std::vector<uint8_t> WindowCapture::rgb() {
    const size_t count = static_cast<size_t>(copied.width) * copied.height;
    std::vector<uint8_t> pixels(count * 3);
    VORN_REQUIRE_VK(buffer.map(), kUnit);
    const auto* source = static_cast<const uint8_t*>(buffer.mapped);
    // Red and blue change places where the window stores blue first.
    const size_t red = blueFirst(context->colorFormat()) ? 2 : 0;
    for (size_t pixel = 0; pixel < count; ++pixel) {
        pixels[pixel * 3 + 0] = source[pixel * 4 + red];
        pixels[pixel * 3 + 1] = source[pixel * 4 + 1];
        pixels[pixel * 3 + 2] = source[pixel * 4 + 2 - red];
    }
    buffer.unmap();
    // Captures are rare: the memory is not worth keeping between them.
    buffer.destroy();
    return pixels;
}
