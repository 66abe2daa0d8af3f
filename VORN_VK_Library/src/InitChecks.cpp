// Checks of the arguments of vornInitFramework: handles, extent and the per-image details.
#include "FrameworkSetup.h"

#include <string>

namespace vorn::internal {

namespace {

// Does not return, because vornReportFatalError throws; the checks below need no return of their
// own. The line is a parameter because __LINE__ in here would be the same for every check.
void fail(const std::string& message, int line) {
    vornReportFatalError(message, kUnit, line);
}

// The two indices only serve the message: entry is the position in swapchainImages, detail is 0
// for colour and 1 for depth. A depth format missing in the third image is reported as
// swapchainImages[2]::imageDetails[1]::imageFormat.
void checkImageDetails(const VornSwapchainImageDetails& details, size_t entry, size_t detail) {
    if (details.imageHandle == VK_NULL_HANDLE) {
        return;  // an absent attachment has nothing to check
    }
    const std::string where = "VornSwapchainConfig::swapchainImages[" + std::to_string(entry) + "]::imageDetails[" +
                              std::to_string(detail) + "]::";
    if (details.imageFormat == VK_FORMAT_UNDEFINED) {
        fail("Invalid VkFormat passed to vornInitFramework through " + where + "imageFormat", __LINE__);
    }
    if (details.imageUsage == 0) {
        fail("Invalid VkImageUsageFlags passed to vornInitFramework through " + where + "imageUsage", __LINE__);
    }
}

}  // namespace

// Reads only its arguments, so it can run before any state exists.
void validateInitArguments(VkInstance instance, VkSurfaceKHR surface, VkPhysicalDevice physicalDevice,
                           VkDevice device, VkQueue queue, const VornSwapchainConfig& config) {
    if (instance == VK_NULL_HANDLE) {
        fail("Invalid VkInstance passed to vornInitFramework", __LINE__);
    }
    if (surface == VK_NULL_HANDLE) {
        fail("Invalid VkSurfaceKHR passed to vornInitFramework", __LINE__);
    }
    if (physicalDevice == VK_NULL_HANDLE) {
        fail("Invalid VkPhysicalDevice passed to vornInitFramework", __LINE__);
    }
    if (device == VK_NULL_HANDLE) {
        fail("Invalid VkDevice passed to vornInitFramework", __LINE__);
    }
    if (queue == VK_NULL_HANDLE) {
        fail("Invalid VkQueue passed to vornInitFramework", __LINE__);
    }
    if (config.swapchainHandle == VK_NULL_HANDLE) {
        fail("Invalid VkSwapchainKHR passed to vornInitFramework", __LINE__);
    }
    // Tested ahead of the minimum so that a zero side gets its own message. A side of 127 fails
    // the next check, 128 passes.
    if (config.imageExtent.width == 0 || config.imageExtent.height == 0) {
        fail("Invalid VkExtent2D passed to vornInitFramework through VornSwapchainConfig::imageExtent", __LINE__);
    }
    if (config.imageExtent.width < 128 || config.imageExtent.height < 128) {
        fail("VkExtent2D passed to vornInitFramework through VornSwapchainConfig::imageExtent are too small (less "
             "than 128)",
             __LINE__);
    }
    // The loops below would pass an empty list without complaint.
    if (config.swapchainImages.empty()) {
        fail("No data about swapchain images passed to vornInitFramework through VornSwapchainConfig::swapchainImages",
             __LINE__);
    }
    // A pass of its own, because checkImageDetails skips null handles and would let a missing
    // colour image through. It also means a missing colour image anywhere is reported before a bad
    // format in an earlier entry.
    for (size_t i = 0; i < config.swapchainImages.size(); ++i) {
        if (config.swapchainImages[i].colorAttachmentImageDetails.imageHandle == VK_NULL_HANDLE) {
            fail("No/invalid color attachment image details passed to vornInitFramework through "
                 "VornSwapchainConfig::swapchainImages[" +
                     std::to_string(i) + "]::colorAttachmentImageDetails",
                 __LINE__);
        }
    }
    for (size_t i = 0; i < config.swapchainImages.size(); ++i) {
        checkImageDetails(config.swapchainImages[i].colorAttachmentImageDetails, i, 0);
        checkImageDetails(config.swapchainImages[i].depthAttachmentImageDetails, i, 1);
    }
}

}  // namespace vorn::internal
