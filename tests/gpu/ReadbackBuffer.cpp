/*
 * Makes a buffer with its own memory on the device `gpu()` returns, and hands out its contents as
 * a copy; nothing here waits for the GPU, so callers must do so before `bytes` and before
 * destruction.
 */
#include "ReadbackBuffer.h"

#include "GpuTestEnvironment.h"

#include <cstring>

namespace vorn::test {

ReadbackBuffer::ReadbackBuffer(VkDeviceSize size) : size(size) {
    const VkDevice device = gpu().device;
    VkBufferCreateInfo bufferInfo{};
    bufferInfo.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    bufferInfo.size = size;
    bufferInfo.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    bufferInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    expectSuccess(vkCreateBuffer(device, &bufferInfo, nullptr, &buffer), "vkCreateBuffer");
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device, buffer, &requirements);
    VkPhysicalDeviceMemoryProperties properties;
    vkGetPhysicalDeviceMemoryProperties(gpu().physicalDevice, &properties);
    const VkMemoryPropertyFlags wanted = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    VkMemoryAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    // The driver's size, which may exceed `size` through alignment or padding.
    allocateInfo.allocationSize = requirements.size;
    // Bit i of `memoryTypeBits` allows type i: with 0b1010 only types 1 and 3 are considered, and
    // the first having both wanted flags wins.
    for (uint32_t type = 0; type < properties.memoryTypeCount; ++type) {
        if ((requirements.memoryTypeBits & (1u << type)) &&
            (properties.memoryTypes[type].propertyFlags & wanted) == wanted) {
            allocateInfo.memoryTypeIndex = type;
            break;
        }
    }
    expectSuccess(vkAllocateMemory(device, &allocateInfo, nullptr, &memory), "vkAllocateMemory");
    expectSuccess(vkBindBufferMemory(device, buffer, memory, 0), "vkBindBufferMemory");
}

ReadbackBuffer::~ReadbackBuffer() {
    vkDestroyBuffer(gpu().device, buffer, nullptr);
    vkFreeMemory(gpu().device, memory, nullptr);
}

std::vector<uint8_t> ReadbackBuffer::bytes() const {
    void* mapped = nullptr;
    // Coherent memory needs no vkInvalidateMappedMemoryRanges here, but the GPU's writes must
    // already have been made available to the host by a barrier.
    expectSuccess(vkMapMemory(gpu().device, memory, 0, size, 0, &mapped), "vkMapMemory");
    std::vector<uint8_t> copy(size);
    std::memcpy(copy.data(), mapped, size);
    vkUnmapMemory(gpu().device, memory);
    return copy;
}

}  // namespace vorn::test
