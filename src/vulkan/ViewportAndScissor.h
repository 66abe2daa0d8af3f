// The dynamic viewport and scissor of the passes that draw over the top-left corner of their target.
#pragma once

#include <vulkan/vulkan.h>

/// Records a viewport from the origin over `extent`, depths 0 to 1, and a scissor of the same rectangle.
void setViewportAndScissor(VkCommandBuffer commandBuffer, VkExtent2D extent);
