/*
 * Ties ImGui to the GLFW window and the Vulkan device, and moves the font atlas to the GPU. The
 * ImGui context must exist before any call here, and the upload needs both the initialised Vulkan
 * backend and the finished atlas. The backends keep their state in ImGui's context, so these
 * functions hold none between calls.
 */
#include "hud/HudBackends.h"

#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"
#include "Utils.h"
#include "vulkan/VulkanResults.h"

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_vulkan.h>

namespace {

const char* const kUnit = "Hud";
constexpr uint32_t kMinImageCount = 2;

// With a null array pointer, Vulkan only writes the number of images to `count`.
uint32_t swapchainImageCount(const VulkanContext& vulkan) {
    uint32_t count = 0;
    VORN_REQUIRE_VK(vkGetSwapchainImagesKHR(vulkan.device, vulkan.swapchain, &count, nullptr), kUnit);
    return count;
}

}  // namespace

void initHudBackends(GLFWwindow* window, const VulkanContext& vulkan) {
    const uint32_t imageCount = swapchainImageCount(vulkan);
    ImGui_ImplGlfw_InitForVulkan(window, true);

    ImGui_ImplVulkan_InitInfo info{};
    info.Instance = vulkan.instance;
    info.PhysicalDevice = vulkan.physicalDevice;
    info.Device = vulkan.device;
    info.QueueFamily = vulkan.queueFamilyIndex;
    info.Queue = vulkan.queue;
    info.PipelineCache = VK_NULL_HANDLE;
    info.DescriptorPool = vulkan.descriptorPool;
    info.Subpass = 0;
    // ImGui asserts that this is at least 2 and that `ImageCount` is no smaller.
    info.MinImageCount = kMinImageCount;
    info.ImageCount = imageCount;
    ImGui_ImplVulkan_Init(&info, vornGetRenderPass());
}

void uploadHudFontTexture(const VulkanContext& vulkan) {
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    VkCommandBufferBeginInfo beginInfo{};
    beginSingleTimeCommands(vulkan.device, vulkan.commandPool, &commandBuffer, &beginInfo);
    VORN_REQUIRE_VK(vkBeginCommandBuffer(commandBuffer, &beginInfo), kUnit);
    // Only records the copy; the staging buffer must outlive its execution on the queue.
    ImGui_ImplVulkan_CreateFontsTexture(commandBuffer);
    VORN_REQUIRE_VK(vkEndCommandBuffer(commandBuffer), kUnit);
    endSingleTimeCommands(vulkan.device, vulkan.queue, vulkan.commandPool, &commandBuffer);
    // The fence has signalled: the staging buffer is no longer read.
    ImGui_ImplVulkan_DestroyFontUploadObjects();
    // The atlas's pixels live on in the texture; the CPU's two copies of them (8 and 32 bits a
    // texel, 20 MiB at 2048 x 2048) are not read again. The glyphs' places stay.
    ImGui::GetIO().Fonts->ClearTexData();
}

void beginHudBackendFrame(VkExtent2D extent) {
    ImGui_ImplVulkan_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Must follow the GLFW backend's `NewFrame`, which writes its own window size here, and
    // precede `ImGui::NewFrame`, which reads it.
    io.DisplaySize = ImVec2(static_cast<float>(extent.width), static_cast<float>(extent.height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
}

void shutdownHudBackends() {
    ImGui_ImplVulkan_Shutdown();
    ImGui_ImplGlfw_Shutdown();
}
