/*
 * Chooses the frames to copy from the window and writes the copies as PNG files. Step captures
 * wait in `pending`; `record` moves those whose step the frame shows into `due` and notes a
 * screenshot in `screenshotDue`, and `save` empties both. The order within a frame matters:
 * `record` while its commands are being recorded, then `save` once the GPU has finished them.
 * Whatever is still pending at exit is reported by `complete`.
 */
#include "app/CaptureQueue.h"

#include "core/PngFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <utility>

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
        // The link itself is looked at, so even one that points nowhere counts as taken. A status
        // that cannot be read counts as free, and serial 1000 is returned unchecked, which bounds
        // the search.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)) || serial == 1000) {
            return path;
        }
    }
}
}  // namespace

bool CaptureQueue::captureSteps(std::vector<StepCapture> captures) {
    const std::string unavailable = windowCapture.unavailableBecause();
    // An empty list is accepted even when the window cannot be read, as nothing will be copied for
    // it.
    if (!captures.empty() && !unavailable.empty()) {
        std::cout << "ERROR: cannot capture steps: " << unavailable << std::endl;
        return false;
    }
    // The other methods look only at the front, so it must hold the earliest step. Being stable,
    // the sort keeps captures of one step in the order given.
    std::stable_sort(captures.begin(), captures.end(),
                     [](const StepCapture& a, const StepCapture& b) { return a.step < b.step; });
    pending = std::move(captures);
    return true;
}

std::optional<int> CaptureQueue::stepsBeforeNext(uint64_t step) const {
    if (pending.empty() || pending.front().step <= step) {
        return std::nullopt;
    }
    const uint64_t ahead = pending.front().step - step;
    // Limited before the cast, since a distant step may not fit an int. With the next capture at
    // step 100, step 97 gives 3.
    return static_cast<int>(std::min<uint64_t>(ahead, std::numeric_limits<int>::max()));
}

void CaptureQueue::record(VkCommandBuffer commandBuffer, uint64_t step, bool atStepEnd, bool screenshotAsked) {
    if (atStepEnd) {
        // Several captures may name the same step; all of them become due together and share one
        // copy.
        while (!pending.empty() && pending.front().step == step) {
            due.push_back(pending.front());
            pending.erase(pending.begin());
        }
    }
    // A refused screenshot is only reported: it leaves `failed` alone and so does not change the
    // result at exit.
    if (screenshotAsked) {
        const std::string unavailable = windowCapture.unavailableBecause();
        if (unavailable.empty()) {
            screenshotDue = true;
        } else {
            std::cout << "ENGINE: no screenshot: " << unavailable << std::endl;
        }
    }
    if (!due.empty() || screenshotDue) {
        windowCapture.record(commandBuffer);
    }
}

bool CaptureQueue::save() {
    if (due.empty() && !screenshotDue) {
        return false;
    }
    const std::vector<uint8_t> pixels = windowCapture.rgb();
    const VkExtent2D extent = windowCapture.extent();
    // The exchange empties `due` first, so each capture is tried once and `copied` no longer
    // counts it. A failed write is remembered for `complete`, and the rest are still written.
    for (const StepCapture& capture : std::exchange(due, {})) {
        const int error = writePngFile(capture.path, extent.width, extent.height, pixels);
        if (error != 0) {
            failed = true;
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
    // True after failed writes as well, because the attempts took time too.
    return true;
}

bool CaptureQueue::complete() const {
    for (const StepCapture& capture : pending) {
        std::cout << "ERROR: step " << capture.step << " was never drawn; nothing saved to \"" << capture.path
                  << "\"" << std::endl;
    }
    return pending.empty() && !failed;
}
