// Swapchain parameters that depend on what the surface allows.
#pragma once

#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

/// Two images (double buffering) unless the surface needs more; never above its maximum (0 = none).
uint32_t chooseSwapchainImageCount(const VkSurfaceCapabilitiesKHR& capabilities);

/// The swapchain's extent: the surface's current extent when it defines one (a full-screen window
/// takes the video mode's size, whatever was asked), else `requested` within the surface's minimum
/// and maximum. When that is not `requested`, prints the extent warning line naming both.
VkExtent2D chooseSwapchainExtent(VkExtent2D requested, const VkSurfaceCapabilitiesKHR& capabilities);

/// Immediate when asked for and offered; otherwise FIFO, which every surface supports. Falling
/// back from a requested immediate mode prints a warning line.
VkPresentModeKHR choosePresentMode(bool immediateRequested, const std::vector<VkPresentModeKHR>& offered);
