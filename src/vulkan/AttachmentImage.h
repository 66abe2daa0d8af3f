// Render targets made by the game's own passes: one image in device-local memory with one view.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

class VulkanContext;

/// A 2-D image of one level and layer with `usage`, bound to its own device-local memory, and a
/// view of `aspect`. Failures are fatal; what was made before one stays in the outputs.
void createAttachmentImage(VulkanContext* context, uint32_t width, uint32_t height, VkFormat format,
                           VkImageUsageFlags usage, VkImageAspectFlags aspect, VkImage* image, VkDeviceMemory* memory,
                           VkImageView* view);
