// Offscreen targets made by the game's own passes and sampled by a later one: the glow's targets
// and the scaled scene's. Each is a colour and a depth image in device-local memory, with a view
// each, and a framebuffer of the render pass they are drawn through.
#pragma once

#include "vulkan/DeviceImage.h"

#include <vulkan/vulkan.h>

class VulkanContext;

struct SampledTarget {
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    DeviceImage color;  ///< its view is the one a later pass samples
    DeviceImage depth;
};

/// Fills `target` with images of `extent` (the colour also sampled) and a framebuffer for
/// `renderPass`, whose third attachment, when it has one, is `emission` (not owned). Failures are
/// fatal; what was made before one stays in `target`.
void createSampledTarget(VulkanContext* context, VkRenderPass renderPass, VkExtent2D extent, VkFormat colorFormat,
                         VkFormat depthFormat, SampledTarget* target, VkImageView emission = VK_NULL_HANDLE);
/// Destroys what `target` holds (null handles are skipped) and resets it.
void destroySampledTarget(VkDevice device, SampledTarget* target);
