// vornInitFramework and vornDestroyFramework: the framework state from start to end.
#include "BuiltInMesh.h"
#include "FrameworkSetup.h"

#include <glslang/Include/glslang_c_interface.h>

#include <iostream>

using namespace vorn::internal;

namespace {

// Must run after createSwapchainAttachments, because the per-image list takes its length from the
// framebuffers.
void createFrameSyncObjects(FrameworkState& state) {
    for (uint32_t slot = 0; slot < FRAMES_IN_FLIGHT; ++slot) {
        state.mImageAvailableSemaphores[slot] = state.mDevice.createSemaphoreUnique({});
        state.mRenderFinishedSemaphores[slot] = state.mDevice.createSemaphoreUnique({});
        // Signalled, so that the first frame does not wait.
        state.mInFlightFences[slot] =
            state.mDevice.createFenceUnique(vk::FenceCreateInfo(vk::FenceCreateFlagBits::eSignaled));
    }
    // With -1 in each entry, vornBeginFrame finds no earlier slot to wait for when an image is
    // first acquired.
    state.mImagesInFlight.assign(state.mFramebuffers.size(), -1);
    // vornDestroyFramework leaves the frame counter alone, so it is set here again for a second
    // init. The first increment wraps it to 0, which selects slot 0.
    state.mFrameId = ~uint64_t{0};
    state.mFrameInFlightIndex = ~uint32_t{0};
}

// The GPU must be idle by now. Resetting an empty handle does nothing, so a partly finished init
// can be released as well.
void releaseFrameSyncObjects(FrameworkState& state) {
    state.mImagesInFlight.clear();
    for (uint32_t slot = 0; slot < FRAMES_IN_FLIGHT; ++slot) {
        state.mInFlightFences[slot].reset();
        state.mRenderFinishedSemaphores[slot].reset();
        state.mImageAvailableSemaphores[slot].reset();
    }
}

}  // namespace

void vorn::internal::warnOnSurfaceExtentMismatch(const FrameworkState& state) {
    const vk::SurfaceCapabilitiesKHR capabilities = state.mPhysicalDevice.getSurfaceCapabilitiesKHR(state.mSurface);
    const VkExtent2D& configured = state.mSwapchainConfig.imageExtent;
    // One differing side is enough: 1280x720 against 1280x700 warns. The configured extent stays
    // in force either way.
    if (capabilities.currentExtent.width != configured.width ||
        capabilities.currentExtent.height != configured.height) {
        std::cout << "WARNING: Swapchain config's extents[" << configured.width << "x" << configured.height
                  << "] do not match the surface capabilities' extents[" << capabilities.currentExtent.width << "x"
                  << capabilities.currentExtent.height << "]"
                  << " (in " << kUnit << " at line #" << __LINE__ << ")"
                  << "\n";
    }
}

// The arguments are checked before anything is stored here. No path returns false: a step that
// fails leaves by exception, and vornDestroyFramework can then release what was built.
bool vornInitFramework(VkInstance instance, VkSurfaceKHR surface, VkPhysicalDevice physicalDevice, VkDevice device,
                       VkQueue queue, const VornSwapchainConfig& swapchainConfig) {
    validateInitArguments(instance, surface, physicalDevice, device, queue, swapchainConfig);

    FrameworkState& state = frameworkState();
    state.mInstance = instance;
    state.mSurface = surface;
    state.mPhysicalDevice = physicalDevice;
    state.mDevice = device;
    state.mQueue = queue;
    state.mSwapchainConfig = swapchainConfig;

    // Comes before the other creation steps, so that validation messages about them can reach the
    // messenger.
    createDebugMessenger(state);
    warnOnSurfaceExtentMismatch(state);
    createSwapchainAttachments(state);
    createFrameSyncObjects(state);
    createBuiltInMesh(state);

    glslang_initialize_process();
    // Set before the pipeline is compiled, so that a failure there still lets vornDestroyFramework
    // finalise glslang.
    state.mGlslangProcessStarted = true;
    // Needs glslang running, and also the render pass and depth flag left by
    // createSwapchainAttachments.
    state.mBuiltInPipeline = createBuiltInPipeline();

    // The framework is not told the queue's family; family 0 is assumed.
    state.mCommandPool = state.mDevice.createCommandPoolUnique(
        vk::CommandPoolCreateInfo(vk::CommandPoolCreateFlagBits::eTransient, 0));

    // Set last: an exception in any step above leaves the flag false, and the guarded calls go on
    // refusing.
    state.mFrameworkInitialized = true;
    return true;
}

void vornDestroyFramework() {
    FrameworkState& state = frameworkState();
    if (state.mDevice) {
        // Submitted work may still use the objects released below, and Vulkan forbids destroying
        // them while it does.
        state.mDevice.waitIdle();
    }
    state.mFrameworkInitialized = false;

    // Each unique command buffer is freed into its pool, so the buffers have to go before the pool
    // does.
    state.mSingleUseCommandBuffers.clear();
    state.mPipelineLayouts.clear();
    state.mCommandPool.reset();
    // A plain handle that does not release itself, hence the explicit destroy and the null that
    // keeps a second call from repeating it.
    if (state.mBuiltInPipeline) {
        state.mDevice.destroyPipeline(state.mBuiltInPipeline);
        state.mBuiltInPipeline = nullptr;
    }
    if (state.mGlslangProcessStarted) {
        glslang_finalize_process();
        state.mGlslangProcessStarted = false;
    }
    releaseBuiltInMesh(state);
    releaseFrameSyncObjects(state);
    releaseSwapchainAttachments(state);
    destroyDebugMessenger(state);

    // Back to the state of program start, so that a stray second destroy does no harm.
    state.mSwapchainConfig = VornSwapchainConfig();
    state.mCurrentSwapChainImageIndex = 0;
    state.mFrameAcquired = false;
    state.mSwapchainOutdated = false;
    state.mHasDepthAttachment = false;
    state.mSubpassWaitStages = {};
    state.mQueue = nullptr;
    // Cleared only after the releases above, which still need the device. Being null, it also
    // makes a second call skip waitIdle.
    state.mDevice = nullptr;
    state.mPhysicalDevice = nullptr;
    state.mSurface = nullptr;
    state.mInstance = nullptr;
}

const char** vornGetRequiredInstanceExtensions(uint32_t& count) {
    // Static, so the returned pointer outlives the call; the caller must not free it. The count
    // below has to match the number of entries.
    static const char* extensions[] = {VK_EXT_DEBUG_UTILS_EXTENSION_NAME};
    count = 1;
    return extensions;
}

std::string vornGetFrameworkVersion() {
    // The std::string comes first because two string literals cannot be joined with +.
    return std::string("VORN Framework; Version VORN WS20; Step ") + "5";
}
