// Image layout transitions recorded as one image memory barrier.
#pragma once

#include <vulkan/vulkan.h>

/// Access masks that make the writes of the old layout's users visible to the new layout's users.
struct LayoutTransitionAccess {
    VkAccessFlags source = 0;
    VkAccessFlags destination = 0;
};

/// The access masks `setImageLayout` uses for a transition between two layouts.
LayoutTransitionAccess layoutTransitionAccess(VkImageLayout oldLayout, VkImageLayout newLayout);

/// Records the transition of `range` of `image` (queue family ownership unchanged).
void setImageLayout(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout oldLayout,
                    VkImageLayout newLayout, VkImageSubresourceRange range,
                    VkPipelineStageFlags sourceStages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                    VkPipelineStageFlags destinationStages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);

/// The same for mip level 0 and array layer 0 of the given aspect.
void setImageLayout(VkCommandBuffer commandBuffer, VkImage image, VkImageAspectFlags aspectMask,
                    VkImageLayout oldLayout, VkImageLayout newLayout,
                    VkPipelineStageFlags sourceStages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                    VkPipelineStageFlags destinationStages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);
