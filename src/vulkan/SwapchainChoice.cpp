#include "vulkan/SwapchainChoice.h"

#include <algorithm>
#include <iostream>

namespace {
constexpr uint32_t kPreferredImageCount = 2;
}

uint32_t chooseSwapchainImageCount(const VkSurfaceCapabilitiesKHR& capabilities) {
    uint32_t count = std::max(kPreferredImageCount, capabilities.minImageCount);
    if (capabilities.maxImageCount != 0) {
        count = std::min(count, capabilities.maxImageCount);
    }
    return count;
}

VkPresentModeKHR choosePresentMode(bool immediateRequested, const std::vector<VkPresentModeKHR>& offered) {
    if (!immediateRequested) {
        return VK_PRESENT_MODE_FIFO_KHR;
    }
    if (std::find(offered.begin(), offered.end(), VK_PRESENT_MODE_IMMEDIATE_KHR) != offered.end()) {
        return VK_PRESENT_MODE_IMMEDIATE_KHR;
    }
    std::cout << "WARNING: The surface does not support the immediate present mode; using FIFO instead."
              << std::endl;
    return VK_PRESENT_MODE_FIFO_KHR;
}
