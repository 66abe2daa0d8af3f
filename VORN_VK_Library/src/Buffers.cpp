// Host-coherent buffers with memory of their own, remembered so that copy and destroy find it.
#include "FrameworkState.h"
#include "MemoryTypes.h"

#include <cstring>
#include <iostream>
#include <string>

using namespace vorn::internal;

VkBuffer vornCreateHostCoherentBufferWithBackingMemory(VkDeviceSize size, VkBufferUsageFlags usage) {
    requireInitializedFramework(__LINE__);
    FrameworkState& state = frameworkState();
    HostCoherentBuffer created = createHostCoherentBuffer(state.mPhysicalDevice, state.mDevice, size,
                                                          vk::BufferUsageFlags(usage));
    // release() takes the handle out of its owning wrapper; otherwise the buffer would be
    // destroyed when `created` goes out of scope. From here on it lives until
    // vornDestroyHostCoherentBufferAndItsBackingMemory is called for it.
    const VkBuffer buffer = created.buffer.release();
    // The memory, unlike the buffer, stays owned by the record. The handle is the key by which
    // copy and destroy find it again.
    resourceRecords().mBufferMemories[buffer] = MemoryRecord{std::move(created.memory), created.allocationSize};
    return buffer;
}

void vornCopyDataIntoHostCoherentBuffer(VkBuffer buffer, const void* data, size_t size) {
    requireInitializedFramework(__LINE__);
    if (buffer == VK_NULL_HANDLE) {
        vornReportFatalError("Invalid buffer handle passed to vornCopyDataIntoHostCoherentBuffer(...)", kUnit,
                             __LINE__);
    }
    const auto record = resourceRecords().mBufferMemories.find(buffer);
    // A buffer without a record is reported and left untouched, and the call returns normally.
    // Callers therefore cannot tell from the return that nothing was copied.
    if (record == resourceRecords().mBufferMemories.end()) {
        std::cout << "ERROR:   Couldn't find backing memory for the given VkBuffer => Can't copy data. Have you "
                     "created the buffer via vornCreateHostCoherentBufferWithBackingMemory(...)?"
                  << std::endl;
        return;
    }
    if (size == 0) {
        return;  // Vulkan cannot map an empty range
    }
    // The bound is the recorded allocation size, and an exact fit is accepted: with 256 bytes of
    // memory, 256 bytes of data pass and 257 do not.
    if (size > record->second.allocationSize) {
        // Writing past the mapping would corrupt whatever lies behind it.
        vornReportFatalError("Data of size[" + std::to_string(size) + "] does not fit into the buffer's memory of size[" +
                                 std::to_string(record->second.allocationSize) +
                                 "] in vornCopyDataIntoHostCoherentBuffer(...)",
                             kUnit, __LINE__);
    }
    const vk::Device device = frameworkState().mDevice;
    // Coherent memory: no flush needed after the copy.
    void* mapped = device.mapMemory(*record->second.memory, 0, size);
    std::memcpy(mapped, data, size);
    // Vulkan does not allow memory that is already mapped to be mapped again, so each copy must
    // undo its mapping before the next one into the same buffer.
    device.unmapMemory(*record->second.memory);
}

void vornDestroyHostCoherentBufferAndItsBackingMemory(VkBuffer buffer) {
    // Weaker than the check in create and copy: destroying asks only that the framework has not
    // been destroyed yet.
    requireFrameworkNotDestroyed(__LINE__);
    // vkDestroyBuffer itself would silently accept a null handle; here it is treated as a caller's
    // mistake.
    if (buffer == VK_NULL_HANDLE) {
        vornReportFatalError("Invalid buffer handle passed to vornDestroyHostCoherentBufferAndItsBackingMemory(...)",
                             kUnit, __LINE__);
    }
    auto& memories = resourceRecords().mBufferMemories;
    const auto record = memories.find(buffer);
    // The buffer goes first: memory freed under a live buffer leaves the buffer pointing at nothing.
    frameworkState().mDevice.destroyBuffer(buffer);
    if (record != memories.end()) {
        // Erasing the record destroys the owning memory handle in it, and that is what frees the
        // device memory.
        memories.erase(record);
    } else {
        std::cout << "WARNING: VkDeviceMemory for the given VkBuffer not found. Are you sure that you have created "
                     "this buffer with vornCreateHostCoherentBufferWithBackingMemory(...)? Are you sure that you "
                     "haven't already destroyed this VkBuffer?"
                  << std::endl;
    }
}
