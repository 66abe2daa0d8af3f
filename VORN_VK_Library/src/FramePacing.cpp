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

/// Marks the swapchain for re-creation when the surface changed; any other failure throws as the
/// Vulkan C++ calls would, naming the call.
void actOnSwapchainAnswer(FrameworkState& state, VkResult result, const char* call) {
    switch (vornSwapchainOutcome(result)) {
        case VornSwapchainOutcome::GoOn: break;
        case VornSwapchainOutcome::Recreate: state.mSwapchainOutdated = true; break;
        case VornSwapchainOutcome::Fatal: vk::resultCheck(static_cast<vk::Result>(result), call); break;
    }
}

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

    // Success and suboptimal yield an image; out of date, a timeout or not-ready yield none, and a
    // changed surface asks for a new swapchain; other errors throw. The slot's fence stays
    // signalled until an image is acquired, so a frame that gets none waits for nothing next time.
    state.mFrameAcquired = false;
    uint32_t acquiredIndex = 0;
    const VkResult acquired =
        vkAcquireNextImageKHR(state.mDevice, state.mSwapchainConfig.swapchainHandle, kNoTimeout,
                              *state.mImageAvailableSemaphores[slot], VK_NULL_HANDLE, &acquiredIndex);
    actOnSwapchainAnswer(state, acquired, "vk::Device::acquireNextImageKHR");
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR) {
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
    const uint32_t imageIndex = state.mCurrentSwapChainImageIndex;
    state.mImagesInFlight[imageIndex] = static_cast<int>(slot);
    const VkSemaphore waitFor = renderFinished;
    const VkSwapchainKHR swapchainHandle = state.mSwapchainConfig.swapchainHandle;
    VkPresentInfoKHR present{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
    present.waitSemaphoreCount = 1;
    present.pWaitSemaphores = &waitFor;
    present.swapchainCount = 1;
    present.pSwapchains = &swapchainHandle;
    present.pImageIndices = &imageIndex;
    actOnSwapchainAnswer(state, vkQueuePresentKHR(state.mQueue, &present), "vk::Queue::presentKHR");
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
