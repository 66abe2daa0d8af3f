// What the frame does with the swapchain's answer: a surface that changed (a resized window, a
// monitor change, full screen left) makes the swapchain out of date or suboptimal, and the frame
// goes on once it is made anew at the new size; a window with no area (minimised) is not drawn.
#pragma once

#include <vulkan/vulkan.h>

enum class SwapchainOutcome {
    GoOn,      ///< draw, present, as ever
    Recreate,  ///< make the swapchain and what is sized by it anew, then go on
    Fatal,     ///< any other failure: the usual fatal path
};

/// The answer of `vkAcquireNextImageKHR` or `vkQueuePresentKHR`.
SwapchainOutcome swapchainOutcome(VkResult result);

/// Whether a window's framebuffer of `width` x `height` pixels can be drawn into (a minimised one
/// is 0 x 0: the frame waits for events instead).
bool drawableSize(int width, int height);
