// Step captures (--capture STEP FILE) and screenshots (F12): the frame's picture is copied from the
// swapchain image at the end of its commands and written as PNG once the frame is done, outside
// the frame's measured time.
#pragma once

#include "app/CommandLine.h"
#include "vulkan/WindowCapture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

class CaptureQueue {
public:
    explicit CaptureQueue(VulkanContext* context) : windowCapture(context) {}

    /// Saves the frames of these steps as PNG files, each drawn at exactly its step. False (said)
    /// when the window's pictures cannot be read.
    bool captureSteps(std::vector<StepCapture> captures);
    /// F12 saves the window as a PNG into `folder`, where the game was started.
    void saveScreenshotsIn(std::filesystem::path folder) { screenshotFolder = std::move(folder); }

    /// How many steps a frame after step `step` may run before the next capture's, if one is ahead.
    std::optional<int> stepsBeforeNext(uint64_t step) const;
    /// After the window's pass: copies the picture when this frame is to be saved, that is when it
    /// ends at a capture's step (`atStepEnd`: drawn at exactly the end of step `step`) or when a
    /// screenshot was asked for.
    void record(VkCommandBuffer commandBuffer, uint64_t step, bool atStepEnd, bool screenshotAsked);
    /// Whether this frame copied a picture to write, which `save` reads once the frame is done.
    bool copied() const { return !due.empty() || screenshotDue; }
    /// After the frame has finished on the GPU: writes the pictures `record` copied. True when it wrote any, so that the
    /// time it took can be left out of the next frame.
    bool save();
    /// At exit: says which captures were never taken; false when any was not, or failed.
    bool complete() const;

private:
    WindowCapture windowCapture;
    std::vector<StepCapture> pending;  ///< by step, the earliest first
    std::vector<StepCapture> due;      ///< copied this frame, to be written
    std::filesystem::path screenshotFolder{"."};
    bool screenshotDue = false;  ///< copied this frame, to be written
    bool failed = false;
};
