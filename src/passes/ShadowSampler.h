// The sampler through which the main pass reads the shadow map.
#pragma once

#include <vulkan/vulkan.h>

/// The shadow map's depth format.
constexpr VkFormat kShadowMapFormat = VK_FORMAT_D32_SFLOAT;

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

/// For hardware_shadow_compare: the depth compare on (lit where the reference is less than or
/// equal to the stored depth, as the shader's own compare), so that one gather compares 2 x 2
/// texels; nearest filtering, which a gather does not use and every depth format allows (lavapipe
/// filters none of its depth formats linearly); the border as above.
VkSamplerCreateInfo comparingShadowSamplerCreateInfo();
