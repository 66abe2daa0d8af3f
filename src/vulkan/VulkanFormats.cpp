/*
 * Answers what a physical device can do with a format, either by asking the driver for the
 * format's feature bits or, for stencil, from a fixed list. Nothing is cached, so each device
 * query goes to the driver again.
 */
#include "vulkan/VulkanFormats.h"

bool getSupportedDepthFormat(VkPhysicalDevice physicalDevice, VkFormat* depthFormat) {
    const VkFormat candidates[] = {VK_FORMAT_D32_SFLOAT_S8_UINT, VK_FORMAT_D32_SFLOAT, VK_FORMAT_D24_UNORM_S8_UINT,
                                   VK_FORMAT_D16_UNORM_S8_UINT, VK_FORMAT_D16_UNORM};
    for (VkFormat format : candidates) {
        VkFormatProperties properties;
        vkGetPhysicalDeviceFormatProperties(physicalDevice, format, &properties);
        // Only the optimal-tiling bits are tested, so a linear-tiling image of the chosen format
        // may still be unusable.
        if (properties.optimalTilingFeatures & VK_FORMAT_FEATURE_DEPTH_STENCIL_ATTACHMENT_BIT) {
            *depthFormat = format;
            return true;
        }
    }
    // `*depthFormat` has not been written on this path, so callers must test the result before
    // reading it.
    return false;
}

// The stencil-only format counts too; pure depth formats such as D32_SFLOAT give false.
bool formatHasStencil(VkFormat format) {
    return format == VK_FORMAT_S8_UINT || format == VK_FORMAT_D16_UNORM_S8_UINT ||
           format == VK_FORMAT_D24_UNORM_S8_UINT || format == VK_FORMAT_D32_SFLOAT_S8_UINT;
}

bool formatIsFilterable(VkPhysicalDevice physicalDevice, VkFormat format, VkImageTiling tiling) {
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(physicalDevice, format, &properties);
    const VkFormatFeatureFlags linearFilter = VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT;
    if (tiling == VK_IMAGE_TILING_OPTIMAL) {
        return (properties.optimalTilingFeatures & linearFilter) != 0;
    }
    if (tiling == VK_IMAGE_TILING_LINEAR) {
        return (properties.linearTilingFeatures & linearFilter) != 0;
    }
    // Other tilings have no feature mask here and count as not filterable.
    return false;
}
