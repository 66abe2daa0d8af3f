/*
 * Settles a swapchain's image count, extent and present mode from what the surface reports. The
 * three choices do not depend on each other and keep no state. Where the extent or the present
 * mode differs from the request, a warning goes to standard output and the caller gets the value
 * the surface allows.
 */
#include "vulkan/SwapchainChoice.h"

#include <algorithm>
#include <iostream>

namespace {
constexpr uint32_t kPreferredImageCount = 2;
// A current extent of this value leaves the size to the swapchain.
constexpr uint32_t kUndefinedExtent = 0xFFFFFFFFu;

// The minimum is applied last, so it wins if the bounds cross.
uint32_t within(uint32_t value, uint32_t minimum, uint32_t maximum) {
    return std::max(minimum, std::min(value, maximum));
}
}  // namespace

// The maximum is applied after the minimum: a minimum of 3 gives 3, while a maximum of 1 cuts the
// preferred 2 to 1.
uint32_t chooseSwapchainImageCount(const VkSurfaceCapabilitiesKHR& capabilities) {
    uint32_t count = std::max(kPreferredImageCount, capabilities.minImageCount);
    if (capabilities.maxImageCount != 0) {
        count = std::min(count, capabilities.maxImageCount);
    }
    return count;
}

VkExtent2D chooseSwapchainExtent(VkExtent2D requested, const VkSurfaceCapabilitiesKHR& capabilities) {
    const VkExtent2D& current = capabilities.currentExtent;
    VkExtent2D chosen = current;
    // One undefined side is enough to size both from the request: 5000 wide under a maximum of
    // 4096 becomes 4096.
    if (current.width == kUndefinedExtent || current.height == kUndefinedExtent) {
        chosen.width = within(requested.width, capabilities.minImageExtent.width, capabilities.maxImageExtent.width);
        chosen.height =
            within(requested.height, capabilities.minImageExtent.height, capabilities.maxImageExtent.height);
    }
    if (chosen.width != requested.width || chosen.height != requested.height) {
        std::cout << "WARNING: Swapchain config's extents[" << requested.width << "x" << requested.height
                  << "] do not match the surface capabilities' extents[" << chosen.width << "x" << chosen.height
                  << "] (in Vulkan at line #" << __LINE__ << ")" << std::endl;
    }
    return chosen;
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
