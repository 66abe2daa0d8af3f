// A sampled image and its view, as the texture loader returns them.
#pragma once

#include <vulkan/vulkan.h>

struct Texture {
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
};
