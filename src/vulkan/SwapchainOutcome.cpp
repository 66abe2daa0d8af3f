#include "vulkan/SwapchainOutcome.h"

SwapchainOutcome swapchainOutcome(VkResult result) {
    switch (result) {
        case VK_SUCCESS:
        // No image within the timeout: there is no timeout here; the next frame asks again.
        case VK_TIMEOUT:
        case VK_NOT_READY: return SwapchainOutcome::GoOn;
        // Still presentable, but no longer matching the surface: a resized window says so first.
        case VK_SUBOPTIMAL_KHR:
        case VK_ERROR_OUT_OF_DATE_KHR: return SwapchainOutcome::Recreate;
        default: return SwapchainOutcome::Fatal;
    }
}

bool drawableSize(int width, int height) { return width > 0 && height > 0; }
