/*
 * Makes an image in steps that depend on each other: create it, give it device-local memory of the
 * size the driver asks for, then view it. The handles go into the caller's outputs as each step
 * succeeds, and destroying them is left to the caller.
 */
#include "vulkan/AttachmentImage.h"

#include "Utils.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"

namespace {
const char* const kUnit = "AttachmentImage";
}  // namespace

void createAttachmentImage(VulkanContext* context, uint32_t width, uint32_t height, VkFormat format,
                           VkImageUsageFlags usage, VkImageAspectFlags aspect, VkImage* image, VkDeviceMemory* memory,
                           VkImageView* view) {
    VkImageCreateInfo imageInfo = initializers::imageCreateInfo();
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = format;
    imageInfo.extent = {width, height, 1};
    imageInfo.mipLevels = 1;
    imageInfo.arrayLayers = 1;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = usage;
    VORN_CHECK_VK(vkCreateImage(context->device, &imageInfo, nullptr, image), kUnit);

    VkMemoryRequirements requirements;
    // The driver may ask for more than width × height × texel size, so the size and the allowed
    // memory types come from this query.
    vkGetImageMemoryRequirements(context->device, *image, &requirements);
    VkMemoryAllocateInfo allocateInfo = initializers::memoryAllocateInfo();
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex =
        context->getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    VORN_CHECK_VK(vkAllocateMemory(context->device, &allocateInfo, nullptr, memory), kUnit);
    // The view below requires an image that already has memory bound to it.
    VORN_CHECK_VK(vkBindImageMemory(context->device, *image, *memory, 0), kUnit);

    VkImageViewCreateInfo viewInfo = initializers::imageViewCreateInfo();
    viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
    viewInfo.format = format;
    // Level 0 and layer 0, one of each, matching the image above.
    viewInfo.subresourceRange = {aspect, 0, 1, 0, 1};
    viewInfo.image = *image;
    VORN_CHECK_VK(vkCreateImageView(context->device, &viewInfo, nullptr, view), kUnit);
}
