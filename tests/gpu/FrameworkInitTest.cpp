// vornInitFramework: its checks in their order, the extent warning, the render pass with and
// without depth, and a clean destroy.
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkQueries.h"

#include <functional>
#include <string>

namespace vorn::test {
namespace {

/// The arguments of vornInitFramework, so that a case can spoil one of them.
struct InitArguments {
    // The test fills this struct with a braced list in member order, so moving or adding a member
    // means changing that list too.
    VkInstance instance;
    VkSurfaceKHR surface;
    VkPhysicalDevice physicalDevice;
    VkDevice device;
    VkQueue queue;
    // Held by value, so a case edits its own copy of the configuration and the fixture's images
    // stay untouched.
    VornSwapchainConfig config;
};

// One row of the table below: a change that makes valid arguments invalid, and the fatal error
// text that vornInitFramework must then give.
struct InitCheck {
    const char* name;
    // Runs on arguments that are all valid. A row that spoils one thing tests a single check,
    // while a row that spoils several tests which check comes first.
    std::function<void(InitArguments&)> spoil;
    std::string message;
};

// Builds on FrameworkTest and not on InitializedFrameworkTest, because each case has to make the
// init call itself.
class InitCheckTest : public FrameworkTest, public testing::WithParamInterface<InitCheck> {};

// Starts from the fixture's valid handles, lets the row spoil them and expects the init call to
// end in the row's message.
TEST_P(InitCheckTest, FailsWithItsMessage) {
    const GpuDevice& device = gpu();
    InitArguments arguments{device.instance, window->surface, device.physicalDevice, device.device, device.queue,
                            config()};
    GetParam().spoil(arguments);
    EXPECT_TRUE(reportsFatalError(
        [&] {
            // Called directly and not through initFramework, which would pass the fixture's own
            // handles and ignore the spoiled ones.
            vornInitFramework(arguments.instance, arguments.surface, arguments.physicalDevice, arguments.device,
                              arguments.queue, arguments.config);
        },
        GetParam().message));
    // A rejected call must not count as an initialisation.
    EXPECT_FALSE(vornIsFrameworkInitialized());
}

// Shared by Width127 and Height127, as the text does not say which side is too small. Each row
// puts one side at 127, just under the limit, and the other at exactly 128, so only the intended
// side can fail.
const std::string kSizeTooSmall =
    "VkExtent2D passed to vornInitFramework through VornSwapchainConfig::imageExtent are too small (less than 128)";

// The row names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Checks, InitCheckTest,
    testing::Values(
        InitCheck{"NullInstance", [](InitArguments& a) { a.instance = VK_NULL_HANDLE; },
                  "Invalid VkInstance passed to vornInitFramework"},
        // Every later argument is null too: the first check wins.
        InitCheck{"NullSurfaceBeforeLaterNulls",
                  [](InitArguments& a) {
                      // The null device and null swapchain have messages of their own, so getting
                      // the surface's message shows that the surface is checked before both.
                      a.surface = VK_NULL_HANDLE;
                      a.device = VK_NULL_HANDLE;
                      a.config.swapchainHandle = VK_NULL_HANDLE;
                  },
                  "Invalid VkSurfaceKHR passed to vornInitFramework"},
        InitCheck{"NullPhysicalDevice", [](InitArguments& a) { a.physicalDevice = VK_NULL_HANDLE; },
                  "Invalid VkPhysicalDevice passed to vornInitFramework"},
        InitCheck{"NullDevice", [](InitArguments& a) { a.device = VK_NULL_HANDLE; },
                  "Invalid VkDevice passed to vornInitFramework"},
        InitCheck{"NullQueue", [](InitArguments& a) { a.queue = VK_NULL_HANDLE; },
                  "Invalid VkQueue passed to vornInitFramework"},
        InitCheck{"NullSwapchain", [](InitArguments& a) { a.config.swapchainHandle = VK_NULL_HANDLE; },
                  "Invalid VkSwapchainKHR passed to vornInitFramework"},
        InitCheck{"ZeroWidthIsInvalidNotSmall", [](InitArguments& a) { a.config.imageExtent = {0, 600}; },
                  "Invalid VkExtent2D passed to vornInitFramework through VornSwapchainConfig::imageExtent"},
        InitCheck{"Width127", [](InitArguments& a) { a.config.imageExtent = {127, 128}; }, kSizeTooSmall},
        InitCheck{"Height127", [](InitArguments& a) { a.config.imageExtent = {128, 127}; }, kSizeTooSmall},
        InitCheck{"NoImages", [](InitArguments& a) { a.config.swapchainImages.clear(); },
                  "No data about swapchain images passed to vornInitFramework through "
                  "VornSwapchainConfig::swapchainImages"},
        InitCheck{"NullColorImage",
                  [](InitArguments& a) {
                      // Entry 0 stays valid, so the check has to move past the first entry, and
                      // the index in the message must be 1.
                      a.config.swapchainImages[1].colorAttachmentImageDetails.imageHandle = VK_NULL_HANDLE;
                  },
                  "No/invalid color attachment image details passed to vornInitFramework through "
                  "VornSwapchainConfig::swapchainImages[1]::colorAttachmentImageDetails"},
        // The colour handle check covers all entries before any format is looked at.
        InitCheck{"NullColorImageBeforeFormats",
                  [](InitArguments& a) {
                      // A single loop checking handle and format entry by entry would stop at
                      // entry 0 with a format message. The expected message names the handle of
                      // entry 2, so the handles need a pass of their own.
                      a.config.swapchainImages[0].colorAttachmentImageDetails.imageFormat = VK_FORMAT_UNDEFINED;
                      a.config.swapchainImages[2].colorAttachmentImageDetails.imageHandle = VK_NULL_HANDLE;
                  },
                  "No/invalid color attachment image details passed to vornInitFramework through "
                  "VornSwapchainConfig::swapchainImages[2]::colorAttachmentImageDetails"},
        InitCheck{"UndefinedColorFormat",
                  [](InitArguments& a) {
                      // Spoils the last of the three entries, so the format check must reach the
                      // end of the list. In these messages imageDetails[0] is the colour image and
                      // imageDetails[1] the depth image.
                      a.config.swapchainImages[2].colorAttachmentImageDetails.imageFormat = VK_FORMAT_UNDEFINED;
                  },
                  "Invalid VkFormat passed to vornInitFramework through "
                  "VornSwapchainConfig::swapchainImages[2]::imageDetails[0]::imageFormat"},
        InitCheck{"NoDepthUsage",
                  [](InitArguments& a) { a.config.swapchainImages[1].depthAttachmentImageDetails.imageUsage = 0; },
                  "Invalid VkImageUsageFlags passed to vornInitFramework through "
                  "VornSwapchainConfig::swapchainImages[1]::imageDetails[1]::imageUsage"},
        InitCheck{"DepthOnlyInEntryTwo",
                  [](InitArguments& a) {
                      // Resetting the details leaves a null depth handle in entries 0 and 1, while
                      // entry 2 keeps its image. The message pairs the first entry without depth,
                      // 0, with the one that has it, 2; entry 1 is not mentioned.
                      a.config.swapchainImages[0].depthAttachmentImageDetails = {};
                      a.config.swapchainImages[1].depthAttachmentImageDetails = {};
                  },
                  "If one VornSwapchainFramebufferComposition entry has a valid depth image handle set, all other "
                  "VornSwapchainFramebufferComposition entries must have valid depth image handles set, too. However, "
                  "swapchainImages[0] has a invalid handle, while swapchainImages[2]  has a valid handle"},
        InitCheck{"ColorFormatMismatch",
                  [](InitArguments& a) {
                      // A valid format that merely differs from entry 0, which serves as the
                      // reference. In element[1, 0] the first number is the swapchain entry and
                      // the second is 0 for colour or 1 for depth.
                      a.config.swapchainImages[1].colorAttachmentImageDetails.imageFormat = VK_FORMAT_B8G8R8A8_UNORM;
                  },
                  "Corresponding VornSwapchainImageDetails::imageFormat entries must be set to the same formats! "
                  "However, element[1, 0] is set to B8G8R8A8Unorm, while element[0, 0] is set to B8G8R8A8Srgb"},
        InitCheck{"DepthFormatMismatch",
                  [](InitArguments& a) {
                      // Only the description changes; no image of this format is created, so the
                      // case does not depend on the device supporting it.
                      a.config.swapchainImages[1].depthAttachmentImageDetails.imageFormat =
                          VK_FORMAT_D24_UNORM_S8_UINT;
                  },
                  "Corresponding VornSwapchainImageDetails::imageFormat entries must be set to the same formats! "
                  "However, element[1, 1] is set to D24UnormS8Uint, while element[0, 1] is set to D32Sfloat"},
        InitCheck{"ColorUsageMismatch",
                  [](InitArguments& a) {
                      // Adds a flag instead of replacing the usage, so the value remains valid by
                      // itself and only the comparison with entry 0 can fail.
                      a.config.swapchainImages[2].colorAttachmentImageDetails.imageUsage |=
                          VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
                  },
                  "Corresponding VornSwapchainImageDetails::imageUsage entries must be set to the same values! "
                  "However, element[2, 0] is set to { TransferSrc | ColorAttachment }, while element[0, 0] is set "
                  "to { ColorAttachment }"}),
    [](const testing::TestParamInfo<InitCheck>& info) { return std::string(info.param.name); });

// An image extent for the configuration and the warning it should cause against the 256 x 256
// surface of the fixture's window.
struct ExtentCase {
    const char* name;
    VkExtent2D extent;
    std::string warning;  ///< the line before " (in Utils at line #...)", empty for none
};

class InitExtentTest : public FrameworkTest, public testing::WithParamInterface<ExtentCase> {};

// A differing extent is only worth a warning: initialisation must succeed in every row, whether or
// not something is printed.
TEST_P(InitExtentTest, WarnsOnlyWhenTheSurfaceExtentDiffers) {
    VornSwapchainConfig swapchainConfig = config();
    // Only the configured extent changes; the images and the window keep their size, which is what
    // creates the mismatch.
    swapchainConfig.imageExtent = GetParam().extent;
    const std::string output = captureStdout([&] { initFramework(swapchainConfig); });
    EXPECT_TRUE(vornIsFrameworkInitialized());
    if (GetParam().warning.empty()) {
        EXPECT_EQ(output, "");
    } else {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It stops before the line number, which may change whenever Utils is edited.
        EXPECT_EQ(output.rfind(GetParam().warning + " (in Utils at line #", 0), 0u) << output;
        EXPECT_EQ(output.back(), '\n');
        // The first line break is also the last character, so exactly one line was printed.
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
}

// Smallest uses 128 x 128, the least extent that passes the size check, so it warns without
// failing. OnlyHeightDiffers keeps the width at 256 to show that one differing side is enough.
INSTANTIATE_TEST_SUITE_P(
    Extents, InitExtentTest,
    testing::Values(ExtentCase{"SameAsSurface", {256, 256}, ""},
                    ExtentCase{"Smallest", {128, 128},
                               "WARNING: Swapchain config's extents[128x128] do not match the surface capabilities' "
                               "extents[256x256]"},
                    ExtentCase{"OnlyHeightDiffers", {256, 200},
                               "WARNING: Swapchain config's extents[256x200] do not match the surface capabilities' "
                               "extents[256x256]"}),
    [](const testing::TestParamInfo<ExtentCase>& info) { return std::string(info.param.name); });

// The colour attachment is cleared at colour-attachment output, so the acquisition wait covers
// that stage too; otherwise the clear races the presentation engine and last frame's writes.
TEST_F(FrameworkTest, WithoutDepthTheRenderPassWaitsForFragmentShadingAndColourOutput) {
    initFramework(config(false));
    EXPECT_FALSE(vorn::internal::hasDepthAttachment());
    EXPECT_EQ(vorn::internal::subpassWaitStages(),
              VkPipelineStageFlags{VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT});
    // One framebuffer for each of the fixture's three colour images.
    EXPECT_EQ(vornGetFramebufferCount(), 3u);
}

// A depth attachment is loaded or cleared in the early fragment tests and stored in the late ones.
// As all framebuffers share one depth image, the wait must include both stages to keep consecutive
// frames apart.
TEST_F(FrameworkTest, WithDepthTheRenderPassAlsoWaitsForFragmentTests) {
    initFramework(config(true));
    EXPECT_TRUE(vorn::internal::hasDepthAttachment());
    EXPECT_EQ(vorn::internal::subpassWaitStages(),
              VkPipelineStageFlags{VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT |
                                   VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT});
}

// The counterpart of the NoDepthUsage case: a usage of 0 is fatal when the depth handle is set,
// but must be ignored when it is null.
TEST_F(FrameworkTest, AbsentDepthDetailsAreNotChecked) {
    VornSwapchainConfig swapchainConfig = config(false);
    // Null handle: format and usage of the detail do not matter.
    swapchainConfig.swapchainImages[1].depthAttachmentImageDetails.imageFormat = VK_FORMAT_UNDEFINED;
    swapchainConfig.swapchainImages[1].depthAttachmentImageDetails.imageUsage = 0;
    initFramework(swapchainConfig);
    EXPECT_TRUE(vornIsFrameworkInitialized());
}

TEST_F(FrameworkTest, DestroyReturnsToTheUninitialisedState) {
    initFramework(config());
    // Stops the test on failure, since the lines below dereference the configuration pointer and
    // query the render pass of an initialised framework.
    ASSERT_TRUE(vornIsFrameworkInitialized());
    EXPECT_NE(vornGetRenderPass(), VK_NULL_HANDLE);
    EXPECT_EQ(vornGetSwapchainConfig()->swapchainImages.size(), 3u);
    vornDestroyFramework();
    EXPECT_FALSE(vornIsFrameworkInitialized());
    EXPECT_EQ(vornGetFramebufferCount(), 0u);
    // A second init after destroy starts from scratch.
    initFramework(config(false));
    // The second configuration has no depth while the first had one, so depth state left over from
    // the first init would show in the next check.
    EXPECT_EQ(vornGetFramebufferCount(), 3u);
    EXPECT_FALSE(vorn::internal::hasDepthAttachment());
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

/// A sampler asking for anisotropy, which the test device does not enable: a validation error
/// that the driver shrugs off.
void createInvalidSampler() {
    VkSamplerCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.anisotropyEnable = VK_TRUE;
    info.maxAnisotropy = 4.0f;
    // Starts as a null handle, which Vulkan allows to be destroyed. The result of the creation is
    // therefore not checked, and the function works whether or not the driver makes the sampler.
    VkSampler sampler = VK_NULL_HANDLE;
    vkCreateSampler(gpu().device, &info, nullptr, &sampler);
    vkDestroySampler(gpu().device, sampler, nullptr);
}

// Provokes the same error before and after the destroy. Only the first may be printed, because the
// framework's output ends with it, but the test environment records both.
TEST_F(FrameworkTest, ValidationMessagesReachStandardOutputUntilDestroy) {
    initFramework(config());
    const std::string output = captureStdout(createInvalidSampler);
    EXPECT_EQ(output.rfind("\nERROR:   messageIdNumber[", 0), 0u) << output;
    // Looks for the rule's identifier only, leaving out the message number before it and the
    // message text after it.
    EXPECT_NE(output.find("], messageIdName[VUID-VkSamplerCreateInfo-anisotropyEnable-01070], message["),
              std::string::npos)
        << output;
    vornDestroyFramework();
    EXPECT_EQ(captureStdout(createInvalidSampler), "");
    // Both errors were deliberate.
    EXPECT_EQ(takeValidationMessages().size(), 2u);
}

}  // namespace
}  // namespace vorn::test
