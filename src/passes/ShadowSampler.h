// The sampler through which the main pass reads the shadow map.
#pragma once

#include <vulkan/vulkan.h>

/// Filter and mipmap mode of the shadow sampler.
struct ShadowMapFiltering {
    VkFilter filter = VK_FILTER_NEAREST;
    VkSamplerMipmapMode mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
};

/// `wanted` when the depth format can be filtered linearly, nearest otherwise. The mipmap mode
/// follows the filter: a linear mipmap mode on a format without linear filtering is as invalid
/// as a linear filter.
ShadowMapFiltering chooseShadowMapFiltering(VkFilter wanted, bool formatFilterable);

/// Clamp to an opaque white border (outside the map nothing is in shadow), no compare, LOD 0..1.
VkSamplerCreateInfo shadowSamplerCreateInfo(const ShadowMapFiltering& filtering);
