// Step captures (--capture STEP FILE) and screenshots (F12): the frame's picture is copied from the
// swapchain image at the end of its commands and written as PNG once the frame is done, outside
// the frame's measured time.
#include "app/Engine.h"

#include "core/PngFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace {
/// The first screenshot name of this second that nothing in `folder` holds yet.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    for (int serial = 0;; ++serial) {
        const std::filesystem::path path =
            folder / screenshotFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                        local.tm_min, local.tm_sec, serial);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)) || serial == 1000) {
            return path;
        }
    }
}
}  // namespace

bool Engine::captureSteps(std::vector<StepCapture> captures) {
    const std::string unavailable = windowCapture.unavailableBecause();
    if (!captures.empty() && !unavailable.empty()) {
        std::cout << "ERROR: cannot capture steps: " << unavailable << std::endl;
        return false;
    }
    std::stable_sort(captures.begin(), captures.end(),
                     [](const StepCapture& a, const StepCapture& b) { return a.step < b.step; });
    pendingCaptures = std::move(captures);
    return true;
}

std::optional<int> Engine::stepsBeforeCapture() const {
    if (pendingCaptures.empty() || pendingCaptures.front().step <= stepNumber) {
        return std::nullopt;
    }
    const uint64_t ahead = pendingCaptures.front().step - stepNumber;
    return static_cast<int>(std::min<uint64_t>(ahead, std::numeric_limits<int>::max()));
}

void Engine::recordCaptures() {
    // This frame ends exactly at the step when the step loop stopped there for it.
    if (stepLoop.stoppedAtLimit()) {
        while (!pendingCaptures.empty() && pendingCaptures.front().step == stepNumber) {
            dueCaptures.push_back(pendingCaptures.front());
            pendingCaptures.erase(pendingCaptures.begin());
        }
    }
    if (std::exchange(controls.screenshotRequested, false)) {
        const std::string unavailable = windowCapture.unavailableBecause();
        if (unavailable.empty()) {
            screenshotDue = true;
        } else {
            std::cout << "ENGINE: no screenshot: " << unavailable << std::endl;
        }
    }
    if (!dueCaptures.empty() || screenshotDue) {
        windowCapture.record(commandBuffer);
    }
}

void Engine::saveCaptures() {
    if (dueCaptures.empty() && !screenshotDue) {
        return;
    }
    const std::vector<uint8_t> pixels = windowCapture.rgb();
    const VkExtent2D extent = windowCapture.extent();
    for (const StepCapture& capture : std::exchange(dueCaptures, {})) {
        const int error = writePngFile(capture.path, extent.width, extent.height, pixels);
        if (error != 0) {
            captureFailed = true;
            std::cout << "ERROR: cannot save the capture of step " << capture.step << " to \"" << capture.path
                      << "\": " << std::strerror(error) << std::endl;
        } else {
            std::cout << "ENGINE: step " << capture.step << " captured to \"" << capture.path << "\"" << std::endl;
        }
    }
    if (std::exchange(screenshotDue, false)) {
        const std::string path = freeScreenshotPath(screenshotFolder).string();
        const int error = writePngFile(path, extent.width, extent.height, pixels);
        if (error != 0) {
            std::cout << "ERROR: cannot save the screenshot to \"" << path << "\": " << std::strerror(error)
                      << std::endl;
        } else {
            std::cout << "ENGINE: screenshot saved to \"" << path << "\"" << std::endl;
        }
    }
    // Saving is no part of the frames: the next one is measured from here.
    profiler.leaveOutTimeSinceFrameEnd();
}

bool Engine::capturesComplete() const {
    for (const StepCapture& capture : pendingCaptures) {
        std::cout << "ERROR: step " << capture.step << " was never drawn; nothing saved to \"" << capture.path
                  << "\"" << std::endl;
    }
    return pendingCaptures.empty() && !captureFailed;
}
