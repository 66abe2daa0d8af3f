/*
 * Describes swapchain images to the framework and brings the framework up and down around each
 * test. One fixture family uses three offscreen colour images and a handle that belongs to no
 * swapchain; the other uses a real swapchain on a window. Both pass their images through
 * makeSwapchainConfig to vornInitFramework. Teardown destroys the framework before the window and
 * the swapchain or offscreen colour images it was given.
 */
#include "FrameworkFixture.h"

#include <cstdint>

namespace vorn::test {

VornSwapchainConfig makeSwapchainConfig(VkSwapchainKHR swapchain, VkExtent2D extent, const std::vector<VkImage>& colorImages,
                                        VkFormat colorFormat, VkImage depthImage) {
    VornSwapchainConfig config;
    config.swapchainHandle = swapchain;
    config.imageExtent = extent;
    for (const VkImage image : colorImages) {
        VornSwapchainFramebufferComposition entry;
        entry.colorAttachmentImageDetails.imageHandle = image;
        entry.colorAttachmentImageDetails.imageFormat = colorFormat;
        entry.colorAttachmentImageDetails.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
        entry.colorAttachmentImageDetails.imageClearValue.color = {{0.005f, 0.01f, 0.02f, 1.0f}};
        // All entries share the one depth image. A null handle leaves the depth details at their
        // defaults, which describes a framebuffer with colour only.
        if (depthImage != VK_NULL_HANDLE) {
            entry.depthAttachmentImageDetails.imageHandle = depthImage;
            entry.depthAttachmentImageDetails.imageFormat = VK_FORMAT_D32_SFLOAT;
            entry.depthAttachmentImageDetails.imageUsage = VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
            // Depth is cleared to 1, the far end of the range.
            entry.depthAttachmentImageDetails.imageClearValue.depthStencil = {1.0f, 0};
        }
        config.swapchainImages.push_back(entry);
    }
    return config;
}

VkSwapchainKHR unusedSwapchainHandle() {
    // The value needs more than 32 bits, so the braces compile only where uintptr_t is wide
    // enough.
    return reinterpret_cast<VkSwapchainKHR>(uintptr_t{0x5ca1ab1e0});
}

void FrameworkTest::SetUp() {
    GpuTest::SetUp();
    window = std::make_unique<TestWindow>(kSize, kSize);
    // Tests rely on this number: it becomes the framebuffer count of 3.
    for (int i = 0; i < 3; ++i) {
        colorImages.push_back(std::make_unique<TestImage>(kSize, kSize, kColorFormat, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT));
    }
    depthImage = std::make_unique<TestImage>(kSize, kSize, VK_FORMAT_D32_SFLOAT,
                                             VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
}

void FrameworkTest::TearDown() {
    // Also releases what a failed vornInitFramework left behind.
    vornDestroyFramework();
    depthImage.reset();
    colorImages.clear();
    window.reset();
    GpuTest::TearDown();
}

// Only handles are copied, so the fixture's images must outlive the framework built from the
// result.
VornSwapchainConfig FrameworkTest::config(bool withDepth) const {
    std::vector<VkImage> images;
    for (const auto& image : colorImages) {
        images.push_back(image->handle);
    }
    return makeSwapchainConfig(unusedSwapchainHandle(), {kSize, kSize}, images, kColorFormat,
                               withDepth ? depthImage->handle : VK_NULL_HANDLE);
}

void FrameworkTest::initFramework(const VornSwapchainConfig& swapchainConfig) {
    const GpuDevice& device = gpu();
    // A failed assertion returns from this function only, but during SetUp it also makes
    // googletest skip the test body.
    ASSERT_TRUE(vornInitFramework(device.instance, window->surface, device.physicalDevice, device.device, device.queue,
                                  swapchainConfig));
}

void InitializedFrameworkTest::SetUp() {
    FrameworkTest::SetUp();
    initFramework(config());
}

void FrameworkWithSwapchainTest::SetUp() {
    GpuTest::SetUp();
    const GpuDevice& device = gpu();
    window = std::make_unique<TestWindow>(320, 240);
    swapchain = std::make_unique<TestSwapchain>(*window);
    // As the game does: the depth image is made before the framework exists.
    depthImage = vornCreateImageWithBackingMemory(device.physicalDevice, device.device, swapchain->extent.width,
                                                  swapchain->extent.height, VK_FORMAT_D32_SFLOAT,
                                                  VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
    const VornSwapchainConfig config =
        makeSwapchainConfig(swapchain->handle, swapchain->extent, swapchain->images, swapchain->format, depthImage);
    ASSERT_TRUE(vornInitFramework(device.instance, window->surface, device.physicalDevice, device.device, device.queue,
                                  config));
}

void FrameworkWithSwapchainTest::TearDown() {
    // The last frame may still be on the GPU; its framebuffer uses the depth image.
    vkDeviceWaitIdle(gpu().device);
    // This call takes no device, so it needs the framework and has to come before
    // vornDestroyFramework.
    if (vornIsFrameworkInitialized()) {
        vornDestroyImageAndItsBackingMemory(depthImage);
    }
    vornDestroyFramework();
    // Vulkan requires a swapchain to be destroyed before its surface, so the window goes after it.
    swapchain.reset();
    window.reset();
    GpuTest::TearDown();
}

}  // namespace vorn::test
