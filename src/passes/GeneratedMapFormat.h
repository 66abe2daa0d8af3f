// The format a generated lighting map is made in on a given device.
#pragma once

#include <vulkan/vulkan.h>

/// `preferred`, unless it is a 32-bit float colour format whose optimal-tiling features lack
/// linear filtering or colour-attachment use (drivers need not offer either): then its 16-bit
/// float counterpart with the same channels.
VkFormat generatedMapFormat(VkFormat preferred, VkFormatFeatureFlags preferredOptimalFeatures);

/// The same for the features the physical device reports for `preferred`.
VkFormat generatedMapFormat(VkPhysicalDevice physicalDevice, VkFormat preferred);
