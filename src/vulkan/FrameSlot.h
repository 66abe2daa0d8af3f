// What one frame in flight records into and is waited for by: a primary command buffer in a pool
// of its own and the fence of its last submission, made once and used again every frame. Two
// frames in flight are two slots, used in turn.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

class FrameSlot {
public:
    /// Makes the pool (for `queueFamilyIndex`), the command buffer and the fence; failures are fatal.
    FrameSlot(VkDevice device, uint32_t queueFamilyIndex);
    /// Waits for the submission still pending, if any, then destroys everything.
    ~FrameSlot();
    FrameSlot(const FrameSlot&) = delete;
    FrameSlot& operator=(const FrameSlot&) = delete;

    /// Waits for the slot's last submission, resets the command buffer and begins it for one
    /// submission; returns it.
    VkCommandBuffer begin();
    /// Ends the command buffer and submits it to `queue`, without semaphores, signalling the fence.
    void submit(VkQueue queue);
    /// Waits, without a time limit, until the GPU has finished the last submission; returns at once
    /// when there is none pending.
    void wait();

    /// The one command buffer, the same every frame.
    VkCommandBuffer commandBuffer() const { return buffer; }

private:
    /// Destroys whatever has been made; also undoes a constructor that failed half-way.
    void release();

    VkDevice device = VK_NULL_HANDLE;
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer buffer = VK_NULL_HANDLE;
    VkFence fence = VK_NULL_HANDLE;
    bool pending = false;  ///< submitted, and not waited for since
};
