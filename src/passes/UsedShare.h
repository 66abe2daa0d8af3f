// The push constant of the full-screen enlargements (the scaled scene onto the window, a glow drawn
// at reduced resolution onto the scene): how much of their source's width and height is in use.
// A scene drawn below its largest size fills only the top-left corner of its targets.
#pragma once

#include <vulkan/vulkan.h>

#include <algorithm>

struct UsedShare {
    float width = 1.0f;
    float height = 1.0f;
};

/// The share of `size` that `used` covers.
inline UsedShare usedShareOf(VkExtent2D used, VkExtent2D size) {
    return {static_cast<float>(used.width) / static_cast<float>(std::max(1u, size.width)),
            static_cast<float>(used.height) / static_cast<float>(std::max(1u, size.height))};
}

/// The range a pipeline layout declares for it: read by the vertex shader.
inline VkPushConstantRange usedSharePushConstantRange() {
    return {VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(UsedShare)};
}

inline void pushUsedShare(VkCommandBuffer commandBuffer, VkPipelineLayout layout, const UsedShare& share) {
    vkCmdPushConstants(commandBuffer, layout, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(UsedShare), &share);
}
