// Format capability queries of a physical device.
#pragma once

#include <vulkan/vulkan.h>

/// The first depth format, most precise first, usable as an optimal-tiling depth attachment.
/// Returns false when the device offers none.
bool getSupportedDepthFormat(VkPhysicalDevice physicalDevice, VkFormat* depthFormat);

bool formatHasStencil(VkFormat format);

/// Whether images of `format` with `tiling` can be sampled with linear filtering.
bool formatIsFilterable(VkPhysicalDevice physicalDevice, VkFormat format, VkImageTiling tiling);
