#include "Utils.h"

VornSwapchainOutcome vornSwapchainOutcome(VkResult result) {
    switch (result) {
        case VK_SUCCESS:
        // No image within the timeout: the frames wait without one; the next frame asks again.
        case VK_TIMEOUT:
        case VK_NOT_READY: return VornSwapchainOutcome::GoOn;
        // Still presentable, but no longer matching the surface: a resized window says so first.
        case VK_SUBOPTIMAL_KHR:
        case VK_ERROR_OUT_OF_DATE_KHR: return VornSwapchainOutcome::Recreate;
        default: return VornSwapchainOutcome::Fatal;
    }
}
