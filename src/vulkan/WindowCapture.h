// The window's picture read back from the swapchain image a frame drew, for screenshots and step
// captures: a copy recorded at the end of the frame's commands into a buffer the host reads once
// the frame has finished.
#pragma once

#include "vulkan/DeviceBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

class WindowCapture {
public:
    explicit WindowCapture(VulkanContext* context) : context(context) {}
    ~WindowCapture() { buffer.destroy(); }
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    /// Empty when the window can be captured, else why not (the surface or its format).
    std::string unavailableBecause() const;
    /// Records the copy of the swapchain image the frame drew, after the window's render pass
    /// left it ready to present; it is ready to present again afterwards.
    void record(VkCommandBuffer commandBuffer);
    /// Once the frame's commands have finished: the copied picture as RGB rows from the top (the
    /// window's alpha means nothing). The copy's buffer goes with it, until the next capture.
    std::vector<uint8_t> rgb();
    VkExtent2D extent() const { return copied; }

private:
    VulkanContext* context;  ///< not owned
    DeviceBuffer buffer;     ///< host-visible, 4 bytes a pixel
    VkExtent2D copied{0, 0};
};
