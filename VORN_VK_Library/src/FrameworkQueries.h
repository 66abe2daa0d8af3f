// Read-only views into the framework state for its tests. Not part of the public interface and
// free of Vulkan-Hpp, so test code can include it next to the C API.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn::internal {

/// Mip levels of a full chain for a width x height image: floor(log2(max(width, height))) + 1.
uint32_t fullMipChainLength(uint32_t width, uint32_t height);

/// Number of single-use command buffers the framework still holds.
size_t singleUseCommandBufferCount();

/// Bytes allocated for a buffer made by vornCreateHostCoherentBufferWithBackingMemory, 0 if unknown.
VkDeviceSize bufferAllocationSize(VkBuffer buffer);

/// The first `size` bytes of the memory of a buffer made by vornCreateHostCoherentBufferWithBackingMemory
/// (empty if the buffer is unknown or smaller).
std::vector<uint8_t> readHostCoherentBuffer(VkBuffer buffer, size_t size);

/// Whether the framework render pass has a depth attachment, and the stages at which a frame
/// waits for its swapchain image.
bool hasDepthAttachment();
VkPipelineStageFlags subpassWaitStages();

/// The built-in mesh as uploaded: positions (x, y, z per vertex) and indices, read back from the GPU buffers.
std::vector<float> readBuiltInVertices();
std::vector<uint32_t> readBuiltInIndices();

}  // namespace vorn::internal
