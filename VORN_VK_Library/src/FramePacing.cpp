// The frame cycle: vornBeginFrame waits for the frame slot and acquires a swapchain image,
// vornEndFrame signals, fences and presents it.
#include "FrameworkSetup.h"
#include "FrameworkState.h"

#include <GLFW/glfw3.h>

#include <limits>
#include <string>

using namespace vorn::internal;

namespace {

constexpr uint64_t kNoTimeout = std::numeric_limits<uint64_t>::max();

}  // namespace

double vornBeginFrame() {
    requireInitializedFramework(__LINE__);
    FrameworkState& state = frameworkState();
    ++state.mFrameId;
    state.mFrameInFlightIndex = static_cast<uint32_t>(state.mFrameId % FRAMES_IN_FLIGHT);
    const uint32_t slot = state.mFrameInFlightIndex;
    const double start = glfwGetTime();

    const vk::Fence slotFence = *state.mInFlightFences[slot];
    (void)state.mDevice.waitForFences(slotFence, VK_TRUE, kNoTimeout);

    // Success, timeout, not-ready and suboptimal all yield an index; out of date yields none, and
    // the swapchain must be made anew; other errors throw. The slot's fence stays signalled until
    // an image is acquired, so a frame that gets none waits for nothing next time.
    state.mFrameAcquired = false;
    uint32_t acquiredIndex = 0;
    try {
        const vk::ResultValue<uint32_t> acquired = state.mDevice.acquireNextImageKHR(
            state.mSwapchainConfig.swapchainHandle, kNoTimeout, *state.mImageAvailableSemaphores[slot], nullptr);
        acquiredIndex = acquired.value;
        if (acquired.result == vk::Result::eSuboptimalKHR) {
            state.mSwapchainOutdated = true;
        }
    } catch (const vk::OutOfDateKHRError&) {
        state.mSwapchainOutdated = true;
        return glfwGetTime() - start;
    }
    state.mDevice.resetFences(slotFence);
    state.mFrameAcquired = true;

    // The slot's fence no longer guards the image it was last used with.
    for (int& imageSlot : state.mImagesInFlight) {
        if (imageSlot == static_cast<int>(slot)) {
            imageSlot = -1;
            break;
        }
    }

    state.mCurrentSwapChainImageIndex = acquiredIndex;
    if (acquiredIndex >= state.mImagesInFlight.size()) {
        // A configuration with fewer entries than the swapchain has images has no framebuffer for it.
        vornReportFatalError("The acquired swapchain image[" + std::to_string(acquiredIndex) +
                                 "] has no entry in VornSwapchainConfig::swapchainImages, which holds " +
                                 std::to_string(state.mImagesInFlight.size()) + " entries",
                             kUnit, __LINE__);
    }

    const int imageSlot = state.mImagesInFlight[state.mCurrentSwapChainImageIndex];
    if (imageSlot >= 0) {
        (void)state.mDevice.waitForFences(*state.mInFlightFences[imageSlot], VK_TRUE, kNoTimeout);
    }

    // Later work on the queue waits for the image at the stages where the render pass first touches it.
    const vk::Semaphore imageAvailable = *state.mImageAvailableSemaphores[slot];
    const vk::PipelineStageFlags waitStages = state.mSubpassWaitStages;
    state.mQueue.submit(vk::SubmitInfo(imageAvailable, waitStages, {}, {}), nullptr);

    return glfwGetTime() - start;
}

void vornEndFrame() {
    requireInitializedFramework(__LINE__);
    FrameworkState& state = frameworkState();
    const uint32_t slot = state.mFrameInFlightIndex;

    const vk::Semaphore renderFinished = *state.mRenderFinishedSemaphores[slot];
    state.mQueue.submit(vk::SubmitInfo({}, {}, {}, renderFinished), *state.mInFlightFences[slot]);

    // Suboptimal and out of date ask for a new swapchain (the caller makes it, see
    // vornRecreateSwapchainImages); other errors throw.
    const vk::SwapchainKHR swapchain = state.mSwapchainConfig.swapchainHandle;
    const uint32_t imageIndex = state.mCurrentSwapChainImageIndex;
    state.mImagesInFlight[imageIndex] = static_cast<int>(slot);
    try {
        const VkResult presented =
            static_cast<VkResult>(state.mQueue.presentKHR(vk::PresentInfoKHR(renderFinished, swapchain, imageIndex)));
        if (presented == VK_SUBOPTIMAL_KHR) {
            state.mSwapchainOutdated = true;
        }
    } catch (const vk::OutOfDateKHRError&) {
        state.mSwapchainOutdated = true;
    }
}

bool vornFrameAcquired() { return frameworkState().mFrameAcquired; }

bool vornSwapchainOutdated() { return frameworkState().mSwapchainOutdated; }

void vornRecreateSwapchainImages(const VornSwapchainConfig& swapchainConfig) {
    requireInitializedFramework(__LINE__);
    FrameworkState& state = frameworkState();
    if (swapchainConfig.swapchainImages.empty()) {
        vornReportFatalError("a new swapchain without images", kUnit, __LINE__);
    }
    state.mDevice.waitIdle();
    state.mSwapchainConfig = swapchainConfig;
    recreateSwapchainImages(state);
    state.mImagesInFlight.assign(state.mFramebuffers.size(), -1);
    state.mCurrentSwapChainImageIndex = 0;
    state.mSwapchainOutdated = false;
}
