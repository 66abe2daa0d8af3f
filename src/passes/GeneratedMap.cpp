/*
 * Creates the image, sampler and descriptor of one lighting map, cube or flat, from a single
 * description. The constructor only allocates; the texels are rendered or copied in afterwards.
 * The descriptor already names the shader-read-only layout, so the image must have been brought
 * into it before a shader samples through it.
 */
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
    // Halves with rounding down until one texel is left: 512 gives 10 levels, and 5 goes 5, 2, 1
    // for 3 levels. An extent of 0 or 1 gives 1.
    while (extent > 1) {
        extent /= 2;
        ++levels;
    }
    return levels;
}

GeneratedMap::GeneratedMap(VulkanContext* context, const GeneratedMapDescription& description)
    : context(context), description(description) {
    const VkDevice device = context->device;
    DeviceImageDescription imageDescription;
    imageDescription.format = description.format;
    imageDescription.extent = {description.extent, description.extent};
    imageDescription.usage = description.usage;
    imageDescription.mipLevels = description.mipLevels;
    // Layer count, creation flag and view type change together: Vulkan accepts a cube view only on
    // a cube-compatible image with six layers.
    imageDescription.layers = description.cube ? 6u : 1u;
    imageDescription.flags = description.cube ? VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT : 0;
    imageDescription.viewType = description.cube ? VK_IMAGE_VIEW_TYPE_CUBE : VK_IMAGE_VIEW_TYPE_2D;
    image = createDeviceImage(context, imageDescription);

    VkSamplerCreateInfo samplerInfo = initializers::samplerCreateInfo();
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.minLod = 0.0f;
    // Caps the level a shader can reach whatever mipLevels says: the default 0 pins sampling to
    // level 0, while 10 levels need at least 9.
    samplerInfo.maxLod = description.maxLod;
    samplerInfo.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    VORN_REQUIRE_VK(vkCreateSampler(device, &samplerInfo, nullptr, &sampler), kUnit);

    descriptor = {sampler, image.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
}

GeneratedMap::~GeneratedMap() {
    const VkDevice device = context->device;
    destroyDeviceImage(device, image);
    vkDestroySampler(device, sampler, nullptr);
}

Texture GeneratedMap::texture() const {
    assert(image.image != VK_NULL_HANDLE);
    assert(image.view != VK_NULL_HANDLE);
    // Hands out bare handles without ownership; they go stale when this map is destroyed.
    return {image.image, image.view};
}
