// An image in device-local memory of its own, with one view over all of it: the shape of every
// attachment and generated map the passes make for themselves.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

class VulkanContext;

/// A 2-D image (optimal tiling, one sample, exclusive, undefined initial layout) and its view.
struct DeviceImageDescription {
    VkFormat format = VK_FORMAT_UNDEFINED;
    VkExtent2D extent{0, 0};
    VkImageUsageFlags usage = 0;
    uint32_t mipLevels = 1;
    uint32_t layers = 1;
    VkImageCreateFlags flags = 0;  ///< e.g. cube-compatible
    VkImageViewType viewType = VK_IMAGE_VIEW_TYPE_2D;
    VkImageAspectFlags aspect = VK_IMAGE_ASPECT_COLOR_BIT;  ///< of the view
};

/// What `createDeviceImage` made; the owner destroys it with `destroyDeviceImage`.
struct DeviceImage {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
};

/// Creates the image, binds it to its own device-local memory and makes a view of every level and
/// layer in the image's format. Failures are fatal, and what was made before one is destroyed
/// first, so a failed call leaves nothing behind.
DeviceImage createDeviceImage(VulkanContext* context, const DeviceImageDescription& description);

/// Destroys what `createDeviceImage` made: the view, then the image, then the memory (null handles
/// are skipped). The handles are reset, so a second call does nothing. The GPU must be done with it.
void destroyDeviceImage(VkDevice device, DeviceImage& image);
