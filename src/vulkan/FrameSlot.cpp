#include "vulkan/FrameSlot.h"

#include "Utils.h"
#include "vulkan/VulkanResults.h"

namespace {

const char* const kUnit = "FrameSlot";

}  // namespace

FrameSlot::FrameSlot(VkDevice device, uint32_t queueFamilyIndex) : device(device) {
    try {
        // A pool of its own holds the one buffer, so resetting the pool resets just that buffer,
        // and a second slot can be recorded while this one is in flight.
        VkCommandPoolCreateInfo poolInfo{};
        poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        poolInfo.queueFamilyIndex = queueFamilyIndex;
        VORN_REQUIRE_VK(vkCreateCommandPool(device, &poolInfo, nullptr, &pool), kUnit);

        VkCommandBufferAllocateInfo allocateInfo{};
        allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        allocateInfo.commandPool = pool;
        allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocateInfo.commandBufferCount = 1;
        VORN_REQUIRE_VK(vkAllocateCommandBuffers(device, &allocateInfo, &buffer), kUnit);

        VkFenceCreateInfo fenceInfo{};
        fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
        VORN_REQUIRE_VK(vkCreateFence(device, &fenceInfo, nullptr, &fence), kUnit);
    } catch (...) {
        release();
        throw;
    }
}

FrameSlot::~FrameSlot() {
    if (pending) {
        // Not fatal here: a destructor may run while an earlier failure unwinds.
        VORN_CHECK_VK_ERRORS(vkWaitForFences(device, 1, &fence, VK_TRUE, UINT64_MAX), kUnit);
    }
    release();
}

void FrameSlot::release() {
    vkDestroyFence(device, fence, nullptr);
    // The buffer goes with its pool.
    vkDestroyCommandPool(device, pool, nullptr);
    fence = VK_NULL_HANDLE;
    pool = VK_NULL_HANDLE;
    buffer = VK_NULL_HANDLE;
}

VkCommandBuffer FrameSlot::begin() {
    wait();
    VORN_FRAME_VK(vkResetFences(device, 1, &fence), kUnit);
    VORN_FRAME_VK(vkResetCommandPool(device, pool, 0), kUnit);
    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;  // recorded anew for every submission
    VORN_FRAME_VK(vkBeginCommandBuffer(buffer, &beginInfo), kUnit);
    return buffer;
}

void FrameSlot::submit(VkQueue queue) {
    VORN_FRAME_VK(vkEndCommandBuffer(buffer), kUnit);
    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &buffer;
    VORN_FRAME_VK(vkQueueSubmit(queue, 1, &submitInfo, fence), kUnit);
    pending = true;
}

void FrameSlot::wait() {
    if (!pending) {
        return;
    }
    VORN_FRAME_VK(vkWaitForFences(device, 1, &fence, VK_TRUE, UINT64_MAX), kUnit);
    pending = false;
}
