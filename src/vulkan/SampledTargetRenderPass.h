// The render pass of an offscreen target whose colour a later pass samples: the glow's targets and
// the scaled scene's.
#pragma once

#include <vulkan/vulkan.h>

/// Colour of `colorFormat` (cleared, stored, left in the shader-read-only layout) and depth of
/// `depthFormat` (cleared, not stored), one subpass, and the dependencies with the passes before
/// and after it. With an `emissionFormat`, a third attachment (the subpass's second colour
/// attachment) of that format, treated as the colour is: the scaled scene's glow emission.
VkRenderPass createSampledTargetRenderPass(VkDevice device, VkFormat colorFormat, VkFormat depthFormat,
                                           VkFormat emissionFormat = VK_FORMAT_UNDEFINED);
