// Vulkan on lavapipe with the validation layer, for the GPU test suites.
//
// One instance and device serve the whole test program. A debug messenger records every
// validation warning and error; GpuTest fails a test that caused one. Windows come from GLFW on
// the virtual display named by $DISPLAY.
//
// GLFW stays running from test to test; the framework's fatal errors leave it running too.
#pragma once

#include <vulkan/vulkan.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace vorn::test {

/// The shared instance, device and queue (queue family 0, graphics).
struct GpuDevice {
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    uint32_t queueFamily = 0;
    bool synchronization2 = false;  ///< VK_KHR_synchronization2 enabled with its feature
};

/// Made on first use, destroyed when the test program ends.
const GpuDevice& gpu();

/// Validation warnings and errors recorded since the last call; the list is emptied.
std::vector<std::string> takeValidationMessages();

/// Base fixture: the test fails on any validation warning or error recorded while it ran.
class GpuTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

/// A window of the given size on the virtual display, with its surface. Starts GLFW if needed.
class TestWindow {
public:
    TestWindow(uint32_t width, uint32_t height);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    VkSurfaceCapabilitiesKHR capabilities() const;

    GLFWwindow* window = nullptr;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
};

/// A swapchain on a window: the surface's minimum image count, its current extent, an sRGB
/// format, colour-attachment usage, FIFO presentation.
class TestSwapchain {
public:
    explicit TestSwapchain(const TestWindow& window);
    ~TestSwapchain();
    TestSwapchain(const TestSwapchain&) = delete;
    TestSwapchain& operator=(const TestSwapchain&) = delete;

    VkSwapchainKHR handle = VK_NULL_HANDLE;
    VkFormat format = VK_FORMAT_UNDEFINED;
    VkExtent2D extent = {0, 0};
    std::vector<VkImage> images;
};

/// A 2-D image with memory of its own, made directly through Vulkan (independent of the framework).
class TestImage {
public:
    TestImage(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage);
    ~TestImage();
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    VkImage handle = VK_NULL_HANDLE;

private:
    VkDeviceMemory mMemory = VK_NULL_HANDLE;
};

/// Records the validation messages of another instance (such as the game's own) with the shared
/// recorder, so GpuTest fails on them too. Detach before that instance is destroyed.
VkDebugUtilsMessengerEXT attachValidationRecorder(VkInstance instance);
void detachValidationRecorder(VkInstance instance, VkDebugUtilsMessengerEXT messenger);

/// Checks a Vulkan call made by test code.
void expectSuccess(VkResult result, const char* call);

/// A pool of one pipeline-statistics query counting `statistics` (its results come in the order of
/// the bits). On a device without such queries the test fails and the pool is null.
VkQueryPool createStatisticsQuery(VkPhysicalDevice physicalDevice, VkDevice device,
                                  VkQueryPipelineStatisticFlags statistics);

}  // namespace vorn::test
