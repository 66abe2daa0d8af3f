/*
 * Fills in the create infos for the shadow map's plain and comparing samplers, the second built on
 * the first so that both share border, clamping and LOD range.
 */
#include "passes/ShadowSampler.h"

#include "vulkan/VulkanInitializers.h"

ShadowMapFiltering chooseShadowMapFiltering(VkFilter wanted, bool formatFilterable) {
    if (wanted == VK_FILTER_LINEAR && formatFilterable) {
        return {VK_FILTER_LINEAR, VK_SAMPLER_MIPMAP_MODE_LINEAR};
    }
    // A linear wish on a format that cannot be filtered lands here, as does a wanted filter other
    // than linear.
    return {VK_FILTER_NEAREST, VK_SAMPLER_MIPMAP_MODE_NEAREST};
}

VkSamplerCreateInfo shadowSamplerCreateInfo(const ShadowMapFiltering& filtering) {
    VkSamplerCreateInfo info = initializers::samplerCreateInfo();
    info.magFilter = filtering.filter;
    info.minFilter = filtering.filter;
    info.mipmapMode = filtering.mipmapMode;
    info.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
    info.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
    info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
    info.mipLodBias = 0.0f;
    info.anisotropyEnable = VK_FALSE;
    info.compareEnable = VK_FALSE;
    info.minLod = 0.0f;
    info.maxLod = 1.0f;
    // White reads as depth 1.0, so off the map a reference of 0.8 passes the less-or-equal compare
    // and counts as lit.
    info.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    return info;
}

VkSamplerCreateInfo comparingShadowSamplerCreateInfo() {
    VkSamplerCreateInfo info = shadowSamplerCreateInfo({VK_FILTER_NEAREST, VK_SAMPLER_MIPMAP_MODE_NEAREST});
    info.compareEnable = VK_TRUE;
    info.compareOp = VK_COMPARE_OP_LESS_OR_EQUAL;
    return info;
}
