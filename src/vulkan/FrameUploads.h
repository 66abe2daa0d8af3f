// The uniforms a frame writes travel with its commands: the CPU writes them into this frame slot's
// own staging memory, and the frame's command buffer copies them into the buffers the shaders read
// before anything draws. A frame still in flight thus keeps reading its own values while the next
// one is written, with one buffer and one descriptor set per uniform block, as before.
#pragma once

#include "vulkan/DeviceBuffer.h"

#include <array>
#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

/// Frames the CPU may prepare before it waits for the GPU: one drawn while the next is written.
constexpr uint32_t kFramesInFlight = 2;

class FrameUploads {
public:
    /// Staging memory of `capacity` bytes for each frame slot.
    FrameUploads(VulkanContext& context, VkDeviceSize capacity);
    ~FrameUploads();
    FrameUploads(const FrameUploads&) = delete;
    FrameUploads& operator=(const FrameUploads&) = delete;

    /// Starts writing slot `slot`: its last frame must have finished on the GPU. Until `record`,
    /// the context's uniform writes come here (`context.frameUploads` is this object).
    void begin(uint32_t slot);
    /// Keeps `size` bytes of `data` for `destination` (at `offset`), which must allow transfers into
    /// it. The last write to a range wins. More than the slot holds is fatal.
    void write(VkBuffer destination, const void* data, VkDeviceSize size, VkDeviceSize offset = 0);
    /// Into `commandBuffer`, outside any render pass and before every draw of the frame: waits for
    /// the reads of earlier frames, copies the kept writes into place and makes them visible to
    /// every shader and vertex input after. The context's uniform writes go straight into place
    /// again.
    void record(VkCommandBuffer commandBuffer);

private:
    struct Copy {
        VkBuffer destination = VK_NULL_HANDLE;
        VkBufferCopy region{};
    };

    VulkanContext& context;
    VkDeviceSize capacity;
    std::array<DeviceBuffer, kFramesInFlight> staging;
    std::vector<Copy> copies;
    uint32_t current = 0;
    VkDeviceSize filled = 0;
};
