// The frame's answer to the swapchain's results (the framework acts on them), and to a window without area.
#include "Utils.h"
#include "core/Window.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(SwapchainOutcome, AChangedSurfaceRecreatesAndEveryOtherFailureIsFatal) {
    // The sign of a VkResult does not settle the outcome: VK_SUBOPTIMAL_KHR is a positive success
    // code yet must recreate, while VK_TIMEOUT and VK_NOT_READY, also positive, go on. Among the
    // negative codes here, only VK_ERROR_OUT_OF_DATE_KHR recreates.
    const std::vector<std::pair<VkResult, VornSwapchainOutcome>> cases = {
        {VK_SUCCESS, VornSwapchainOutcome::GoOn},
        {VK_TIMEOUT, VornSwapchainOutcome::GoOn},
        {VK_NOT_READY, VornSwapchainOutcome::GoOn},
        {VK_SUBOPTIMAL_KHR, VornSwapchainOutcome::Recreate},
        {VK_ERROR_OUT_OF_DATE_KHR, VornSwapchainOutcome::Recreate},
        {VK_ERROR_SURFACE_LOST_KHR, VornSwapchainOutcome::Fatal},
        {VK_ERROR_DEVICE_LOST, VornSwapchainOutcome::Fatal},
        {VK_ERROR_OUT_OF_HOST_MEMORY, VornSwapchainOutcome::Fatal},
        {VK_ERROR_OUT_OF_DEVICE_MEMORY, VornSwapchainOutcome::Fatal},
        {VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT, VornSwapchainOutcome::Fatal},
    };
    for (const auto& [result, outcome] : cases) {
        // EXPECT lets the loop run on after a mismatch, so one run reports each wrong row, named
        // by the code's number.
        EXPECT_EQ(vornSwapchainOutcome(result), outcome) << result;
    }
}

TEST(SwapchainOutcome, AWindowWithoutAreaIsNotDrawn) {
    // Both sides must be at least 1: {800, 0} fails a check of the width alone, {0, 600} one of
    // the height alone.
    const std::vector<std::pair<std::pair<int, int>, bool>> cases = {
        {{800, 600}, true}, {{1, 1}, true}, {{0, 0}, false}, {{0, 600}, false}, {{800, 0}, false}, {{-1, 5}, false},
    };
    for (const auto& [size, drawable] : cases) {
        EXPECT_EQ(drawableSize(size.first, size.second), drawable) << size.first << " x " << size.second;
    }
}

}  // namespace
