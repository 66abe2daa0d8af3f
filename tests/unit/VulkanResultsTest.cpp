// The game's one policy for Vulkan results: a frame goes on after success and after the results
// it expects, and ends through the fatal path, naming the call and the result, after anything
// else; a set-up call ends it after any failure and prints its status line after a success.
#include "FatalErrorExpectations.h"
#include "vulkan/VulkanResults.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct FrameResultCase {
    std::string name;
    VkResult result;
    bool fatal;
    std::string message;  ///< the fatal line's message, for a fatal result
};

void PrintTo(const FrameResultCase& c, std::ostream* os) { *os << c.name; }

class FrameResult : public testing::TestWithParam<FrameResultCase> {};

TEST_P(FrameResult, GoesOnOrEndsTheProgramNamingTheCall) {
    const FrameResultCase& c = GetParam();
    const auto handle = [&] { VORN_FRAME_VK((c.result), "Engine"); };
    if (c.fatal) {
        EXPECT_EQ(frameResultAction(c.result), FrameResultAction::Fatal);
        // The call's name is what stands before its arguments.
        EXPECT_TRUE(reportsFatalError([&] { handleFrameResult(c.result, "vkWaitForFences(device, 1, &fence)", "Engine", 7); },
                                      "vkWaitForFences failed: " + c.message, nullptr, "Engine"));
    } else {
        EXPECT_EQ(frameResultAction(c.result), FrameResultAction::Continue);
        EXPECT_EQ(captureStdout(handle), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, FrameResult,
    testing::Values(
        FrameResultCase{"Success", VK_SUCCESS, false, ""},
        FrameResultCase{"QueryNotReady", VK_NOT_READY, false, ""},
        FrameResultCase{"Incomplete", VK_INCOMPLETE, false, ""},
        FrameResultCase{"Suboptimal", VK_SUBOPTIMAL_KHR, false, ""},
        FrameResultCase{"FenceTimeout", VK_TIMEOUT, true, "VK_TIMEOUT (the GPU did not finish in time)"},
        FrameResultCase{"DeviceLost", VK_ERROR_DEVICE_LOST, true,
                        "VK_ERROR_DEVICE_LOST (the Vulkan device was lost)"},
        FrameResultCase{"OutOfDeviceMemory", VK_ERROR_OUT_OF_DEVICE_MEMORY, true, "VK_ERROR_OUT_OF_DEVICE_MEMORY"},
        FrameResultCase{"OutOfDate", VK_ERROR_OUT_OF_DATE_KHR, true, "VK_ERROR_OUT_OF_DATE_KHR"}),
    [](const testing::TestParamInfo<FrameResultCase>& info) { return info.param.name; });

/// A stand-in for a Vulkan call that gives `result`.
VkResult vkCreateNothing(VkResult result) { return result; }

TEST(SetUpResult, AnyFailureIsFatalAndASuccessGivesItsStatusLine) {
    EXPECT_TRUE(reportsFatalError([] { VORN_REQUIRE_VK(vkCreateNothing(VK_ERROR_INITIALIZATION_FAILED), "Vulkan"); },
                                  "vkCreateNothing failed: VK_ERROR_INITIALIZATION_FAILED", nullptr, "Vulkan"));
    EXPECT_TRUE(reportsFatalError([] { requireVulkanSuccess(VK_ERROR_OUT_OF_HOST_MEMORY, "vkCreateSampler(device, &info)", "Bloom", 3); },
                                  "vkCreateSampler failed: VK_ERROR_OUT_OF_HOST_MEMORY", nullptr, "Bloom"));
    for (const char* success : {"VK_SUCCESS", "VK_INCOMPLETE"}) {
        const VkResult result = std::string(success) == "VK_SUCCESS" ? VK_SUCCESS : VK_INCOMPLETE;
        EXPECT_EQ(captureStdout([&] { requireVulkanSuccess(result, "vkEnumerateDeviceExtensionProperties()", "Vulkan", 1); }),
                  std::string("INFO:  Vulkan operation returned status code: ") + success + " (in Vulkan at line #1)\n");
    }
}

}  // namespace
