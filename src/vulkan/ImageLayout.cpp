/*
 * Works out which memory accesses an image layout change has to order, and records the change as a
 * single pipeline barrier. The access masks follow from the old and new layout alone, while the
 * pipeline stages come from the caller. The overload that takes an aspect builds a range of one
 * level and one layer and passes it on to the general one.
 */
#include "vulkan/ImageLayout.h"

namespace {

// Gives the access to finish before the image leaves `layout`. For the two layouts that are only
// read, shader sampling and copy source, this is the read bit and not a write.
VkAccessFlags writesBeforeLeaving(VkImageLayout layout) {
    switch (layout) {
        case VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL: return VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        case VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL: return VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        case VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL: return VK_ACCESS_SHADER_READ_BIT;
        case VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL: return VK_ACCESS_TRANSFER_READ_BIT;
        case VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL: return VK_ACCESS_TRANSFER_WRITE_BIT;
        case VK_IMAGE_LAYOUT_PREINITIALIZED: return VK_ACCESS_HOST_WRITE_BIT;
        default: return 0;  // undefined and everything else: nothing to wait for
    }
}

}  // namespace

// Transfer destination to shader read-only, the usual step after an upload, gives transfer write
// as source and shader read as destination. Undefined to transfer destination gives a source of 0,
// as there is no earlier content to keep.
LayoutTransitionAccess layoutTransitionAccess(VkImageLayout oldLayout, VkImageLayout newLayout) {
    LayoutTransitionAccess access;
    access.source = writesBeforeLeaving(oldLayout);
    switch (newLayout) {
        case VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL:
            access.destination = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
            break;
        case VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL:
            access.destination |= VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
            break;
        case VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL:
            // An image about to be sampled with no known writer was filled by the host or a copy.
            if (access.source == 0) {
                access.source = VK_ACCESS_HOST_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
            }
            access.destination = VK_ACCESS_SHADER_READ_BIT;
            break;
        case VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL:
            access.destination = VK_ACCESS_TRANSFER_READ_BIT;
            break;
        case VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL:
            access.destination = VK_ACCESS_TRANSFER_WRITE_BIT;
            break;
        // Other new layouts, such as the one for presentation, leave the destination mask at 0, so
        // the barrier makes nothing visible to a later access.
        default:
            break;
    }
    return access;
}

void setImageLayout(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout oldLayout,
                    VkImageLayout newLayout, VkImageSubresourceRange range, VkPipelineStageFlags sourceStages,
                    VkPipelineStageFlags destinationStages) {
    const LayoutTransitionAccess access = layoutTransitionAccess(oldLayout, newLayout);
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = access.source;
    barrier.dstAccessMask = access.destination;
    // This must be the layout the image is in at that point, or undefined, which allows Vulkan to
    // discard the contents.
    barrier.oldLayout = oldLayout;
    barrier.newLayout = newLayout;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = range;
    vkCmdPipelineBarrier(commandBuffer, sourceStages, destinationStages, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

void setImageLayout(VkCommandBuffer commandBuffer, VkImage image, VkImageAspectFlags aspectMask,
                    VkImageLayout oldLayout, VkImageLayout newLayout, VkPipelineStageFlags sourceStages,
                    VkPipelineStageFlags destinationStages) {
    // Further levels and layers stay in their old layout, so an image with mip levels or cube
    // faces needs the overload that takes a range.
    VkImageSubresourceRange range{};
    range.aspectMask = aspectMask;
    range.baseMipLevel = 0;
    range.levelCount = 1;
    range.baseArrayLayer = 0;
    range.layerCount = 1;
    setImageLayout(commandBuffer, image, oldLayout, newLayout, range, sourceStages, destinationStages);
}
