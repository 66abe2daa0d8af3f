// The frame's answer to the swapchain's results, and to a window without area.
#include "vulkan/SwapchainOutcome.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(SwapchainOutcome, AChangedSurfaceRecreatesAndEveryOtherFailureIsFatal) {
    const std::vector<std::pair<VkResult, SwapchainOutcome>> cases = {
        {VK_SUCCESS, SwapchainOutcome::GoOn},
        {VK_TIMEOUT, SwapchainOutcome::GoOn},
        {VK_NOT_READY, SwapchainOutcome::GoOn},
        {VK_SUBOPTIMAL_KHR, SwapchainOutcome::Recreate},
        {VK_ERROR_OUT_OF_DATE_KHR, SwapchainOutcome::Recreate},
        {VK_ERROR_SURFACE_LOST_KHR, SwapchainOutcome::Fatal},
        {VK_ERROR_DEVICE_LOST, SwapchainOutcome::Fatal},
        {VK_ERROR_OUT_OF_HOST_MEMORY, SwapchainOutcome::Fatal},
        {VK_ERROR_OUT_OF_DEVICE_MEMORY, SwapchainOutcome::Fatal},
        {VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT, SwapchainOutcome::Fatal},
    };
    for (const auto& [result, outcome] : cases) {
        EXPECT_EQ(swapchainOutcome(result), outcome) << result;
    }
}

TEST(SwapchainOutcome, AWindowWithoutAreaIsNotDrawn) {
    const std::vector<std::pair<std::pair<int, int>, bool>> cases = {
        {{800, 600}, true}, {{1, 1}, true}, {{0, 0}, false}, {{0, 600}, false}, {{800, 0}, false}, {{-1, 5}, false},
    };
    for (const auto& [size, drawable] : cases) {
        EXPECT_EQ(drawableSize(size.first, size.second), drawable) << size.first << " x " << size.second;
    }
}

}  // namespace
