#include "passes/GeneratedMap.h"

#include "Utils.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

#include <cassert>

namespace {

const char* const kUnit = "CubeMaps";

}  // namespace

uint32_t fullMipChainLength(uint32_t extent) {
    uint32_t levels = 1;
    while (extent > 1) {
        extent /= 2;
        ++levels;
    }
    return levels;
}

VkDeviceMemory allocateAndBindImageMemory(VulkanContext* context, VkImage image) {
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(context->device, image, &requirements);
    VkMemoryAllocateInfo allocateInfo = initializers::memoryAllocateInfo();
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex =
        context->getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkAllocateMemory(context->device, &allocateInfo, nullptr, &memory), kUnit);
    VORN_REQUIRE_VK(vkBindImageMemory(context->device, image, memory, 0), kUnit);
    return memory;
}

GeneratedMap::GeneratedMap(VulkanContext* context, const GeneratedMapDescription& description)
    : context(context), description(description) {
    const VkDevice device = context->device;
    const uint32_t layers = description.cube ? 6u : 1u;

    VkImageCreateInfo imageInfo = initializers::imageCreateInfo();
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = description.format;
    imageInfo.extent = {description.extent, description.extent, 1};
    imageInfo.mipLevels = description.mipLevels;
    imageInfo.arrayLayers = layers;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = description.usage;
    imageInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    imageInfo.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    imageInfo.flags = description.cube ? VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT : 0;
    VORN_REQUIRE_VK(vkCreateImage(device, &imageInfo, nullptr, &image.image), kUnit);
    memory = allocateAndBindImageMemory(context, image.image);

    VkImageViewCreateInfo viewInfo = initializers::imageViewCreateInfo();
    viewInfo.viewType = description.cube ? VK_IMAGE_VIEW_TYPE_CUBE : VK_IMAGE_VIEW_TYPE_2D;
    viewInfo.format = description.format;
    viewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, description.mipLevels, 0, layers};
    viewInfo.image = image.image;
    VORN_REQUIRE_VK(vkCreateImageView(device, &viewInfo, nullptr, &image.view), kUnit);

    VkSamplerCreateInfo samplerInfo = initializers::samplerCreateInfo();
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.minLod = 0.0f;
    samplerInfo.maxLod = description.maxLod;
    samplerInfo.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    VORN_REQUIRE_VK(vkCreateSampler(device, &samplerInfo, nullptr, &sampler), kUnit);

    descriptor = {sampler, image.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
}

GeneratedMap::~GeneratedMap() {
    const VkDevice device = context->device;
    // The view goes before the image it was made from.
    vkDestroyImageView(device, image.view, nullptr);
    vkDestroyImage(device, image.image, nullptr);
    vkDestroySampler(device, sampler, nullptr);
    vkFreeMemory(device, memory, nullptr);
}

const Texture& GeneratedMap::texture() const {
    assert(image.image != VK_NULL_HANDLE);
    assert(image.view != VK_NULL_HANDLE);
    return image;
}
