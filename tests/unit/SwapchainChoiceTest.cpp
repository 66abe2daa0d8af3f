#include "vulkan/SwapchainChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ImageCountCase {
    const char* name;
    uint32_t minImageCount;
    uint32_t maxImageCount;  ///< 0: no maximum
    uint32_t expected;
};

class SwapchainImageCount : public testing::TestWithParam<ImageCountCase> {};

TEST_P(SwapchainImageCount, IsTwoWithinTheSurfacesLimits) {
    VkSurfaceCapabilitiesKHR capabilities{};
    capabilities.minImageCount = GetParam().minImageCount;
    capabilities.maxImageCount = GetParam().maxImageCount;
    EXPECT_EQ(chooseSwapchainImageCount(capabilities), GetParam().expected)
        << "min " << GetParam().minImageCount << ", max " << GetParam().maxImageCount;
}

INSTANTIATE_TEST_SUITE_P(
    SwapchainChoice, SwapchainImageCount,
    testing::Values(ImageCountCase{"MinOneUnbounded", 1, 0, 2},  // two suffice
                    ImageCountCase{"MinTwoMaxEight", 2, 8, 2},
                    ImageCountCase{"MinThreeUnbounded", 3, 0, 3},  // lavapipe on X11
                    ImageCountCase{"MinFourMaxSix", 4, 6, 4},
                    ImageCountCase{"SingleImageSurface", 1, 1, 1},
                    ImageCountCase{"NoLimitsAtAll", 0, 0, 2}),
    [](const testing::TestParamInfo<ImageCountCase>& info) { return info.param.name; });

struct PresentModeCase {
    const char* name;
    bool immediateRequested;
    std::vector<VkPresentModeKHR> offered;
    VkPresentModeKHR expected;
    bool warns;
};

class PresentModeChoice : public testing::TestWithParam<PresentModeCase> {};

TEST_P(PresentModeChoice, UsesImmediateOnlyWhenOfferedAndOtherwiseFifo) {
    testing::internal::CaptureStdout();
    const VkPresentModeKHR chosen = choosePresentMode(GetParam().immediateRequested, GetParam().offered);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chosen, GetParam().expected);
    if (GetParam().warns) {
        EXPECT_EQ(out, "WARNING: The surface does not support the immediate present mode; using FIFO instead.\n");
    } else {
        EXPECT_EQ(out, "");
    }
}

constexpr VkPresentModeKHR kImmediate = VK_PRESENT_MODE_IMMEDIATE_KHR;
constexpr VkPresentModeKHR kFifo = VK_PRESENT_MODE_FIFO_KHR;
constexpr VkPresentModeKHR kMailbox = VK_PRESENT_MODE_MAILBOX_KHR;

INSTANTIATE_TEST_SUITE_P(
    SwapchainChoice, PresentModeChoice,
    testing::Values(PresentModeCase{"ImmediateWanted_Offered", true, {kFifo, kMailbox, kImmediate}, kImmediate, false},
                    PresentModeCase{"ImmediateWanted_FifoAndMailbox", true, {kFifo, kMailbox}, kFifo, true},
                    PresentModeCase{"FifoWanted_ImmediateOffered", false, {kImmediate, kFifo}, kFifo, false},
                    PresentModeCase{"FifoWanted_FifoOnly", false, {kFifo}, kFifo, false},
                    PresentModeCase{"ImmediateWanted_NothingOffered", true, {}, kFifo, true}),
    [](const testing::TestParamInfo<PresentModeCase>& info) { return info.param.name; });

}  // namespace
