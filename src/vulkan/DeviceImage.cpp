/*
 * Builds an image in the order Vulkan asks for: image, memory sized from its requirements,
 * binding, then view. The handles gather in one local struct that is returned when complete, or
 * handed to the destroy function when a step throws, so the same teardown serves a half-made image
 * and a finished one.
 */
#include "vulkan/DeviceImage.h"

#include "Utils.h"
#include "vulkan/CountedDeviceMemory.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

namespace {

const char* const kUnit = "DeviceImage";

}  // namespace

void destroyDeviceImage(VkDevice device, DeviceImage& image) {
    vkDestroyImageView(device, image.view, nullptr);
    vkDestroyImage(device, image.image, nullptr);
    freeCountedMemory(device, image.memory);
    image = DeviceImage{};
}

DeviceImage createDeviceImage(VulkanContext* context, const DeviceImageDescription& description) {
    const VkDevice device = context->device;
    DeviceImage made;
    try {
        VkImageCreateInfo imageInfo = initializers::imageCreateInfo();
        imageInfo.flags = description.flags;
        imageInfo.imageType = VK_IMAGE_TYPE_2D;
        imageInfo.format = description.format;
        imageInfo.extent = {description.extent.width, description.extent.height, 1};
        imageInfo.mipLevels = description.mipLevels;
        imageInfo.arrayLayers = description.layers;
        imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
        imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
        imageInfo.usage = description.usage;
        imageInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        imageInfo.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        VORN_REQUIRE_VK(vkCreateImage(device, &imageInfo, nullptr, &made.image), kUnit);

        VkMemoryRequirements requirements;
        vkGetImageMemoryRequirements(device, made.image, &requirements);
        VkMemoryAllocateInfo allocateInfo = initializers::memoryAllocateInfo();
        // The size the driver reports can exceed the plain pixel data because of tiling and
        // alignment, so it is asked for rather than worked out from the extent.
        allocateInfo.allocationSize = requirements.size;
        allocateInfo.memoryTypeIndex =
            context->getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        VORN_REQUIRE_VK(allocateCountedMemory(device, allocateInfo, &made.memory), kUnit);
        // The view needs an image already bound to memory, so binding comes first.
        VORN_REQUIRE_VK(vkBindImageMemory(device, made.image, made.memory, 0), kUnit);

        VkImageViewCreateInfo viewInfo = initializers::imageViewCreateInfo();
        viewInfo.image = made.image;
        viewInfo.viewType = description.viewType;
        viewInfo.format = description.format;
        // Base level and base layer are 0, so the view spans the whole image: 5 levels and 6
        // layers give levels 0 to 4 and layers 0 to 5.
        viewInfo.subresourceRange = {description.aspect, 0, description.mipLevels, 0, description.layers};
        VORN_REQUIRE_VK(vkCreateImageView(device, &viewInfo, nullptr, &made.view), kUnit);
    } catch (...) {
        // The owner never sees a half-made image, so it could not destroy one.
        destroyDeviceImage(device, made);
        throw;
    }
    return made;
}
