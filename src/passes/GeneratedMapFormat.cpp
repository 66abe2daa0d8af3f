#include "passes/GeneratedMapFormat.h"

namespace {

/// The 16-bit float format with the channels of a 32-bit one; UNDEFINED for any other format.
VkFormat halfFloatCounterpart(VkFormat format) {
    switch (format) {
        case VK_FORMAT_R32_SFLOAT:
            return VK_FORMAT_R16_SFLOAT;
        case VK_FORMAT_R32G32_SFLOAT:
            return VK_FORMAT_R16G16_SFLOAT;
        case VK_FORMAT_R32G32B32A32_SFLOAT:
            return VK_FORMAT_R16G16B16A16_SFLOAT;
        default:
            return VK_FORMAT_UNDEFINED;
    }
}

}  // namespace

VkFormat generatedMapFormat(VkFormat preferred, VkFormatFeatureFlags preferredOptimalFeatures) {
    // The maps are rendered into and then sampled with linear filtering.
    const VkFormatFeatureFlags needed =
        VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT | VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT;
    const VkFormat fallback = halfFloatCounterpart(preferred);
    if (fallback == VK_FORMAT_UNDEFINED || (preferredOptimalFeatures & needed) == needed) {
        return preferred;
    }
    return fallback;
}

VkFormat generatedMapFormat(VkPhysicalDevice physicalDevice, VkFormat preferred) {
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(physicalDevice, preferred, &properties);
    return generatedMapFormat(preferred, properties.optimalTilingFeatures);
}
