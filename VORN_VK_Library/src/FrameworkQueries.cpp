/*
 * Copies buffer contents back from GPU memory and reports a few values from the framework state.
 * Buffers are looked up in resourceRecords(), while the mapping goes through the device in
 * frameworkState(), so reading contents needs an initialised framework even though the records
 * outlive it.
 */
#include "FrameworkQueries.h"

#include "FrameworkState.h"

#include <cstring>

namespace vorn::internal {

namespace {

// The memory must be host-visible and not mapped at the time, as Vulkan allows one mapping per
// allocation.
template <typename T>
std::vector<T> readBack(vk::DeviceMemory memory, size_t count) {
    std::vector<T> values(count);
    const vk::Device device = frameworkState().mDevice;
    const void* mapped = device.mapMemory(memory, 0, count * sizeof(T));
    std::memcpy(values.data(), mapped, count * sizeof(T));
    device.unmapMemory(memory);
    return values;
}

}  // namespace


VkDeviceSize bufferAllocationSize(VkBuffer buffer) {
    const auto& memories = resourceRecords().mBufferMemories;
    const auto record = memories.find(buffer);
    return record == memories.end() ? 0 : record->second.allocationSize;
}

std::vector<uint8_t> readHostCoherentBuffer(VkBuffer buffer, size_t size) {
    const auto& memories = resourceRecords().mBufferMemories;
    const auto record = memories.find(buffer);
    // Vulkan does not allow mapping zero bytes, so size 0 also gives an empty result.
    if (record == memories.end() || size == 0 || size > record->second.allocationSize) {
        return {};
    }
    return readBack<uint8_t>(*record->second.memory, size);
}

bool hasDepthAttachment() {
    return frameworkState().mHasDepthAttachment;
}

VkPipelineStageFlags subpassWaitStages() {
    return static_cast<VkPipelineStageFlags>(frameworkState().mSubpassWaitStages);
}

std::vector<float> readBuiltInVertices() {
    // 512 vertices of 3 floats make 1536 floats, or 6144 bytes. This count has to match the
    // uploaded mesh.
    constexpr size_t kVertexCount = 512;
    return readBack<float>(*frameworkState().mBuiltInVertexMemory, kVertexCount * 3);
}

std::vector<uint32_t> readBuiltInIndices() {
    const FrameworkState& state = frameworkState();
    return readBack<uint32_t>(*state.mBuiltInIndexMemory, state.mBuiltInIndexCount);
}

}  // namespace vorn::internal
