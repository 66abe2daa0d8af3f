// Fixtures that hand the framework a configuration like the game's: colour images with the
// game's clear colour and one shared D32 depth image.
#pragma once

#include "GpuTestEnvironment.h"
#include "Utils.h"

#include <memory>
#include <vector>

namespace vorn::test {

/// One entry per colour image, each with `depthImage` (absent when null), as the game fills it.
VornSwapchainConfig makeSwapchainConfig(VkSwapchainKHR swapchain, VkExtent2D extent, const std::vector<VkImage>& colorImages,
                                        VkFormat colorFormat, VkImage depthImage);

/// Stands in for a swapchain where no frame is presented: vornInitFramework only stores it.
VkSwapchainKHR unusedSwapchainHandle();

/// A framework initialised on plain images (three colour, one depth, 256 x 256) and the surface
/// of a 256 x 256 window. Safe for fatal-error tests.
class FrameworkTest : public GpuTest {
protected:
    static constexpr uint32_t kSize = 256;
    static constexpr VkFormat kColorFormat = VK_FORMAT_B8G8R8A8_SRGB;

    void SetUp() override;
    void TearDown() override;

    /// A configuration over the fixture's images (not initialised with).
    VornSwapchainConfig config(bool withDepth = true) const;
    /// Calls vornInitFramework with the fixture's handles.
    void initFramework(const VornSwapchainConfig& config);

    std::unique_ptr<TestWindow> window;
    std::vector<std::unique_ptr<TestImage>> colorImages;
    std::unique_ptr<TestImage> depthImage;
};

/// FrameworkTest with the framework initialised on the configuration with depth.
class InitializedFrameworkTest : public FrameworkTest {
protected:
    void SetUp() override;
};

/// A framework initialised on a real swapchain of a 320 x 240 window with a depth image made by
/// the framework, ready for frames. Not for fatal-error tests.
class FrameworkWithSwapchainTest : public GpuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestWindow> window;
    std::unique_ptr<TestSwapchain> swapchain;
    VkImage depthImage = VK_NULL_HANDLE;
};

}  // namespace vorn::test
