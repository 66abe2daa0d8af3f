/*
 * Chooses Vulkan memory types and builds buffers already bound to memory. Both finders share one
 * first-match search and end in a fatal error when nothing fits, so an index they return is always
 * usable for allocation. A buffer is created before its memory because only the finished buffer
 * can tell which types and what size it needs.
 */
#include "MemoryTypes.h"

#include "FrameworkState.h"

#include <algorithm>
#include <string>

namespace vorn::internal {

namespace {

/// Index of the first memory type allowed by `typeBits` whose flags share a bit with `wanted`.
bool findMemoryType(vk::PhysicalDevice physicalDevice, uint32_t typeBits, vk::MemoryPropertyFlags wanted,
                    uint32_t& index) {
    const vk::PhysicalDeviceMemoryProperties properties = physicalDevice.getMemoryProperties();
    for (uint32_t i = 0; i < properties.memoryTypeCount; ++i) {
        // Bit i of typeBits stands for memory type i: with binary 1010 only types 1 and 3 are
        // considered. Of those, the lowest index sharing a wanted flag wins.
        if ((typeBits & (1u << i)) != 0 && (properties.memoryTypes[i].propertyFlags & wanted)) {
            index = i;
            return true;
        }
    }
    return false;
}

}  // namespace

// The requested size plays no part in the choice; it only appears in the error message.
uint32_t findHostCoherentMemoryType(vk::PhysicalDevice physicalDevice, const vk::MemoryRequirements& requirements,
                                    vk::DeviceSize requestedSize) {
    uint32_t index = 0;
    // Either flag will do: the framework maps without flushing and relies on the types it gets.
    if (!findMemoryType(physicalDevice, requirements.memoryTypeBits,
                        vk::MemoryPropertyFlagBits::eHostVisible | vk::MemoryPropertyFlagBits::eHostCoherent,
                        index)) {
        vornReportFatalError("ERROR: Couldn't find suitable memory of size[" + std::to_string(requestedSize) +
                                 "] and requirements[" + std::to_string(requirements.alignment) + ", " +
                                 std::to_string(requirements.memoryTypeBits) + ", " +
                                 std::to_string(requirements.size) + "]",
                             kUnit, __LINE__);
    }
    return index;
}

uint32_t findDeviceLocalMemoryType(vk::PhysicalDevice physicalDevice, const vk::MemoryRequirements& requirements) {
    uint32_t index = 0;
    if (!findMemoryType(physicalDevice, requirements.memoryTypeBits, vk::MemoryPropertyFlagBits::eDeviceLocal,
                        index)) {
        vornReportFatalError("Couldn't find suitable memory.", kUnit, __LINE__);
    }
    return index;
}

HostCoherentBuffer createHostCoherentBuffer(vk::PhysicalDevice physicalDevice, vk::Device device, vk::DeviceSize size,
                                            vk::BufferUsageFlags usage) {
    HostCoherentBuffer result;
    result.buffer = device.createBufferUnique(
        vk::BufferCreateInfo({}, size, usage, vk::SharingMode::eExclusive));
    const vk::MemoryRequirements requirements = device.getBufferMemoryRequirements(*result.buffer);
    // The driver may need more than was asked for: 100 bytes with a requirement of 256 allocates
    // 256.
    result.allocationSize = std::max(size, requirements.size);
    result.memory = device.allocateMemoryUnique(vk::MemoryAllocateInfo(
        result.allocationSize, findHostCoherentMemoryType(physicalDevice, requirements, size)));
    // Offset 0 satisfies every alignment, and the buffer has the allocation to itself.
    device.bindBufferMemory(*result.buffer, *result.memory, 0);
    return result;
}

}  // namespace vorn::internal
