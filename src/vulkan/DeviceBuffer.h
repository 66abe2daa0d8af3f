// A buffer with its own memory, as the render passes use it for uniforms.
#pragma once

#include <optional>

#include <vulkan/vulkan.h>

struct DeviceBuffer {
    VkDevice device = VK_NULL_HANDLE;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDescriptorBufferInfo descriptor{};
    VkDeviceSize size = 0;
    VkDeviceSize alignment = 0;
    void* mapped = nullptr;  ///< null while unmapped
    VkBufferUsageFlags usageFlags = 0;
    VkMemoryPropertyFlags memoryPropertyFlags = 0;

    /// Maps the range into `mapped`.
    VkResult map(VkDeviceSize mapSize = VK_WHOLE_SIZE, VkDeviceSize offset = 0);
    void unmap();
    VkResult bind(VkDeviceSize offset = 0);
    /// Describes the range for a descriptor write.
    void setupDescriptor(VkDeviceSize rangeSize = VK_WHOLE_SIZE, VkDeviceSize offset = 0);
    /// Makes host writes to a non-coherent mapping visible to the device.
    VkResult flush(VkDeviceSize flushSize = VK_WHOLE_SIZE, VkDeviceSize offset = 0);
    /// Destroys the buffer and frees the memory; safe to call twice.
    void destroy();
};

/// Index of the first memory type allowed by `typeBits` that has every `required` property.
std::optional<uint32_t> findMemoryTypeIndex(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                                            VkMemoryPropertyFlags required);
