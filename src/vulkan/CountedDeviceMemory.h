// Device memory the game allocates for its own images and buffers, counted while it lives: a
// total that grows with every re-creation of the window's targets is a leak.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>

struct LiveDeviceMemory {
    size_t blocks = 0;
    VkDeviceSize bytes = 0;
};

/// vkAllocateMemory, counting the block while it lives.
VkResult allocateCountedMemory(VkDevice device, const VkMemoryAllocateInfo& info, VkDeviceMemory* memory);
/// vkFreeMemory of a block from allocateCountedMemory; a null handle is nothing to free.
void freeCountedMemory(VkDevice device, VkDeviceMemory memory);
/// The blocks allocated and not yet freed, and their bytes.
LiveDeviceMemory liveDeviceMemory();
