/*
 * Sets a command buffer's viewport and scissor to the same rectangle at the origin, for pipelines
 * that leave both dynamic.
 */
#include "vulkan/ViewportAndScissor.h"

void setViewportAndScissor(VkCommandBuffer commandBuffer, VkExtent2D extent) {
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height), 0.0f,
                              1.0f};
    const VkRect2D scissor{{0, 0}, extent};
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
}
