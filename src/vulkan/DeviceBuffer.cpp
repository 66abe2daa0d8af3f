/*
 * Carries out the steps of a buffer's life on the handles already stored in the struct: binding,
 * mapping, flushing, describing and destroying. Results of the Vulkan calls that can fail go
 * through one check and are also returned to the caller. A separate search picks the memory type
 * for an allocation.
 */
#include "vulkan/DeviceBuffer.h"

#include "Utils.h"
#include "vulkan/CountedDeviceMemory.h"
#include "vulkan/VulkanResults.h"

namespace {
const char* const kUnit = "Vulkan";
}

VkResult DeviceBuffer::map(VkDeviceSize mapSize, VkDeviceSize offset) {
    const VkResult result = vkMapMemory(device, memory, offset, mapSize, 0, &mapped);
    requireVulkanSuccess(result, "vkMapMemory", kUnit, __LINE__);
    return result;
}

void DeviceBuffer::unmap() {
    // Vulkan forbids unmapping memory that is not mapped, so the pointer doubles as the flag and a
    // second call does nothing.
    if (mapped) {
        vkUnmapMemory(device, memory);
        mapped = nullptr;
    }
}

VkResult DeviceBuffer::bind(VkDeviceSize offset) {
    const VkResult result = vkBindBufferMemory(device, buffer, memory, offset);
    requireVulkanSuccess(result, "vkBindBufferMemory", kUnit, __LINE__);
    return result;
}

void DeviceBuffer::setupDescriptor(VkDeviceSize rangeSize, VkDeviceSize offset) {
    descriptor.buffer = buffer;
    descriptor.offset = offset;
    descriptor.range = rangeSize;
}

VkResult DeviceBuffer::flush(VkDeviceSize flushSize, VkDeviceSize offset) {
    VkMappedMemoryRange range{};
    range.sType = VK_STRUCTURE_TYPE_MAPPED_MEMORY_RANGE;
    range.memory = memory;
    range.offset = offset;
    range.size = flushSize;
    const VkResult result = vkFlushMappedMemoryRanges(device, 1, &range);
    requireVulkanSuccess(result, "vkFlushMappedMemoryRanges", kUnit, __LINE__);
    return result;
}

void DeviceBuffer::destroy() {
    if (buffer) {
        vkDestroyBuffer(device, buffer, nullptr);
        buffer = VK_NULL_HANDLE;
    }
    if (memory) {
        freeCountedMemory(device, memory);
        memory = VK_NULL_HANDLE;
        // Freeing memory also ends its mapping, so the pointer is just cleared, with no unmap
        // call.
        mapped = nullptr;
    }
}

std::optional<uint32_t> findMemoryTypeIndex(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                                            VkMemoryPropertyFlags required) {
    // The bound of 32 keeps the shift within the mask's width. With typeBits 6, type 0 is skipped;
    // if type 1 lacks a required property and type 2 has them all, 2 is returned.
    for (uint32_t index = 0; index < properties.memoryTypeCount && index < 32; ++index) {
        const bool allowed = (typeBits & (1u << index)) != 0;
        if (allowed && (properties.memoryTypes[index].propertyFlags & required) == required) {
            return index;
        }
    }
    return std::nullopt;
}
