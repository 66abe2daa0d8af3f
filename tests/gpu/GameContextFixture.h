// A fixture with the game's own VulkanContext on a small window of the virtual display, running
// in the build folder so the game's asset tree ("assets/...") is found. Validation messages of the
// context's instance fail the test like those of the shared device.
#pragma once

#include "GpuTestEnvironment.h"
#include "vulkan/Vulkan.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace vorn::test {

class GameContextTest : public GpuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Records `commands` into a one-time command buffer of the context, submits it and waits.
    template <typename Commands>
    void submitAndWait(Commands&& commands) {
        VkCommandBuffer commandBuffer = context->createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
        commands(commandBuffer);
        context->flushCommandBuffer(commandBuffer, context->queue, context->commandPool, true);
    }

    int32_t width = 256;
    int32_t height = 256;
    float renderScale = 1.0f;  ///< the context's scene scale; set before SetUp
    /// The scene may be drawn below `renderScale` (`sceneFrameAt`); set before SetUp.
    bool dynamicResolution = false;
    /// The entity shader's cheaper paths the context is asked for; set before SetUp.
    EntityShading shading;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<VulkanContext> context;

private:
    std::filesystem::path previousDirectory;
    VkDebugUtilsMessengerEXT recorder = VK_NULL_HANDLE;
};

}  // namespace vorn::test
