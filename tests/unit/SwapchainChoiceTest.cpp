/*
 * Checks three choices made when a swapchain is set up: the number of images, their size and the
 * present mode. Each is tested as a function of plain values, with surface capabilities or mode
 * lists filled in by hand, so no device or window is needed. Every group pairs a struct of inputs
 * and expected results with one parameterized test. The size and present mode tests also capture
 * standard output, because a choice that departs from the request must print a warning and one
 * that meets it must print nothing.
 */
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

// Two is raised to the surface's minimum and then lowered to its maximum, if there is one: limits
// 4 to 6 give 4, and 1 to 1 gives 1. A maximum of 0 must not be used as a bound, or the count for
// limits 0 and 0 would be 0 instead of 2.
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

// The limits matter only when the current extent is undefined; otherwise the current extent is the
// expected result.
struct ExtentCase {
    const char* name;
    VkExtent2D current;  ///< 0xFFFFFFFF on both sides: the surface leaves the size to the swapchain
    VkExtent2D minimum;
    VkExtent2D maximum;
    VkExtent2D requested;
    VkExtent2D expected;
};

class SwapchainExtent : public testing::TestWithParam<ExtentCase> {};

TEST_P(SwapchainExtent, FollowsTheSurfaceAndWarnsWhenItDiffersFromTheRequest) {
    const ExtentCase& c = GetParam();
    VkSurfaceCapabilitiesKHR capabilities{};
    capabilities.currentExtent = c.current;
    capabilities.minImageExtent = c.minimum;
    capabilities.maxImageExtent = c.maximum;
    // Capturing starts just before the call and ends right after it, so the text compared below
    // comes from the choice alone.
    testing::internal::CaptureStdout();
    const VkExtent2D chosen = chooseSwapchainExtent(c.requested, capabilities);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chosen.width, c.expected.width);
    EXPECT_EQ(chosen.height, c.expected.height);
    // Whether a warning is due follows from the case itself: one differing side is enough, as with
    // 1280 x 700 given for 1280 x 720.
    if (c.expected.width == c.requested.width && c.expected.height == c.requested.height) {
        EXPECT_EQ(out, "");
    } else {
        // The expected text stops before the source line number, which shifts whenever the code
        // that prints it is edited.
        const std::string warning = "WARNING: Swapchain config's extents[" + std::to_string(c.requested.width) + "x" +
                                    std::to_string(c.requested.height) +
                                    "] do not match the surface capabilities' extents[" +
                                    std::to_string(c.expected.width) + "x" + std::to_string(c.expected.height) +
                                    "] (in Vulkan at line #";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(out.rfind(warning, 0), 0u) << out;
        // The first newline is also the last character, so the warning is a single finished line.
        EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    }
}

// Vulkan's special value for a current extent that the swapchain is to determine.
constexpr uint32_t kUndefined = 0xFFFFFFFFu;

// With an undefined extent each side is clamped on its own: a request of 100 x 5000 within 300 to
// 2000 becomes 300 x 2000. Requests equal to a limit stay unchanged. Clamped sizes differ from the
// request too, so they warn just as a size fixed by the surface does.
INSTANTIATE_TEST_SUITE_P(
    SwapchainChoice, SwapchainExtent,
    testing::Values(
        // A full-screen window on a 1920 x 1080 screen, asked for the default 800 x 800.
        ExtentCase{"DefinedFullScreen", {1920, 1080}, {1920, 1080}, {1920, 1080}, {800, 800}, {1920, 1080}},
        ExtentCase{"DefinedSameAsRequest", {800, 800}, {800, 800}, {800, 800}, {800, 800}, {800, 800}},
        ExtentCase{"DefinedDiffersInHeightOnly", {1280, 700}, {1280, 700}, {1280, 700}, {1280, 720}, {1280, 700}},
        // The surface's size wins even where its own limits would allow the request.
        ExtentCase{"DefinedWithWiderLimits", {640, 480}, {1, 1}, {4096, 4096}, {800, 600}, {640, 480}},
        ExtentCase{"UndefinedRequestInside", {kUndefined, kUndefined}, {1, 1}, {4096, 4096}, {1280, 720}, {1280, 720}},
        ExtentCase{"UndefinedRequestBelow", {kUndefined, kUndefined}, {200, 150}, {4096, 4096}, {100, 100}, {200, 150}},
        ExtentCase{"UndefinedRequestAbove", {kUndefined, kUndefined}, {1, 1}, {16384, 8192}, {100000, 9000},
                   {16384, 8192}},
        ExtentCase{"UndefinedOneSideEach", {kUndefined, kUndefined}, {300, 300}, {2000, 2000}, {100, 5000},
                   {300, 2000}},
        ExtentCase{"UndefinedAtTheLimits", {kUndefined, kUndefined}, {128, 128}, {2048, 2048}, {128, 2048},
                   {128, 2048}}),
    [](const testing::TestParamInfo<ExtentCase>& info) { return std::string(info.param.name); });

// A warning is expected only if immediate mode was requested and is not in the offered list.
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

// Immediate stands last in the first case, so its place in the list must not matter. Mailbox is
// not taken as a substitute even when offered. FIFO is returned even for an empty list, as Vulkan
// requires every surface to support it.
INSTANTIATE_TEST_SUITE_P(
    SwapchainChoice, PresentModeChoice,
    testing::Values(PresentModeCase{"ImmediateWanted_Offered", true, {kFifo, kMailbox, kImmediate}, kImmediate, false},
                    PresentModeCase{"ImmediateWanted_FifoAndMailbox", true, {kFifo, kMailbox}, kFifo, true},
                    PresentModeCase{"FifoWanted_ImmediateOffered", false, {kImmediate, kFifo}, kFifo, false},
                    PresentModeCase{"FifoWanted_FifoOnly", false, {kFifo}, kFifo, false},
                    PresentModeCase{"ImmediateWanted_NothingOffered", true, {}, kFifo, true}),
    [](const testing::TestParamInfo<PresentModeCase>& info) { return info.param.name; });

}  // namespace
