/*
 * Picks the first acceptable entry from lists the caller has already gathered, so list order
 * decides between equals.
 */
#include "vulkan/DeviceChoice.h"

std::optional<uint32_t> firstGraphicsAndPresentFamily(const std::vector<QueueFamilySupport>& families) {
    for (uint32_t index = 0; index < families.size(); ++index) {
        // One family has to do both; separate graphics and present families do not count.
        if (families[index].graphics && families[index].present) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> choosePhysicalDeviceIndex(const std::vector<PhysicalDeviceCandidate>& devices) {
    for (uint32_t index = 0; index < devices.size(); ++index) {
        // The optional is tested for presence, not value, so family 0 counts as found.
        if (devices[index].fillModeNonSolid && firstGraphicsAndPresentFamily(devices[index].queueFamilies)) {
            return index;
        }
    }
    return std::nullopt;
}

VkSurfaceFormatKHR chooseSurfaceFormatFrom(const std::vector<VkSurfaceFormatKHR>& formats) {
    for (const VkSurfaceFormatKHR& candidate : formats) {
        const bool srgbFormat =
            candidate.format == VK_FORMAT_B8G8R8A8_SRGB || candidate.format == VK_FORMAT_R8G8B8A8_SRGB;
        if (srgbFormat && candidate.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
            return candidate;
        }
    }
    // Without an sRGB match the first format serves, whatever it is; the list must not be empty.
    return formats.front();
}
