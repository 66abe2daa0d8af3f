#include "vulkan/SubmitAndWait.h"

#include "vulkan/VulkanResults.h"

#include <cstdint>

namespace {

const char* const kUnit = "SubmitAndWait";

}  // namespace

void submitAndWait(VkDevice device, VkQueue queue, VkCommandBuffer commandBuffer) {
    VkFenceCreateInfo fenceInfo{};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    VkFence fence = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateFence(device, &fenceInfo, nullptr, &fence), kUnit);

    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &commandBuffer;
    VORN_REQUIRE_VK(vkQueueSubmit(queue, 1, &submitInfo, fence), kUnit);
    // No time limit: the caller frees what the work used next, which must not happen while it runs.
    VORN_REQUIRE_VK(vkWaitForFences(device, 1, &fence, VK_TRUE, UINT64_MAX), kUnit);
    vkDestroyFence(device, fence, nullptr);
}
