/*
 * Brings up a VulkanContext on a test window with the process moved to the build folder, then
 * undoes each step in reverse.
 */
#include "GameContextFixture.h"

namespace vorn::test {

void GameContextTest::SetUp() {
    GpuTest::SetUp();
    previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(VORN_BUILD_DIR);
    window = std::make_unique<TestWindow>(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    const SceneQuality quality{true, renderScale, dynamicResolution, shading};
    // The callback ignores the device's properties, so the fixture's quality settings apply on
    // whichever GPU is picked.
    context = std::make_unique<VulkanContext>(window->window, width, height, false, false, false,
                                              [quality](const VkPhysicalDeviceProperties&) { return quality; });
    recorder = attachValidationRecorder(context->instance);
}

void GameContextTest::TearDown() {
    // Still null if SetUp stopped before creating it.
    if (context) {
        vkDeviceWaitIdle(context->device);
        // Needs the context's instance, so it comes before the reset.
        detachValidationRecorder(context->instance, recorder);
        context.reset();
    }
    window.reset();
    std::filesystem::current_path(previousDirectory);
    GpuTest::TearDown();
}

}  // namespace vorn::test
