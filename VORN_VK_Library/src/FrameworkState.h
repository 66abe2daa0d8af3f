// Module-level state of the framework, shared by its source files. Internal: only the framework's
// .cpp files include this header (it pulls in Vulkan-Hpp, which the public header keeps out).
#pragma once

#include "Utils.h"

#include <vulkan/vulkan.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn::internal {

/// Unit name printed by the framework's reports.
inline constexpr const char* kUnit = "Utils";

/// One set of frame synchronisation objects: the CPU runs at most one frame ahead of the GPU.
inline constexpr uint32_t FRAMES_IN_FLIGHT = 1;

inline constexpr const char* kNotInitializedMessage =
    "Framework not initialized. Ensure to invoke vornInitFramework beforehand!";
inline constexpr const char* kAlreadyDestroyedMessage =
    "Framework not initialized. Ensure to not invoke vornDestroyFramework beforehand!";

/// Everything vornInitFramework builds and vornDestroyFramework releases.
struct FrameworkState {
    // Handed in by the game; not owned.
    vk::Instance mInstance;
    vk::SurfaceKHR mSurface;
    vk::PhysicalDevice mPhysicalDevice;
    vk::Device mDevice;
    vk::Queue mQueue;
    VornSwapchainConfig mSwapchainConfig;

    bool mFrameworkInitialized = false;

    // Debug-utils entry points are not exported by the loader, so they go through their own dispatcher.
    vk::DispatchLoaderDynamic mDebugUtilsDispatcher;
    vk::DebugUtilsMessengerEXT mDebugUtilsMessenger;

    // Per swapchain image: one view and one clear value per attachment, colour before depth.
    std::vector<std::vector<vk::ImageView>> mImageViews;
    std::vector<std::vector<vk::ClearValue>> mClearValues;

    vk::UniqueRenderPass mRenderPass;
    vk::UniqueRenderPass mOverwritingRenderPass;  ///< compatible with mRenderPass; loads nothing
    bool mHasDepthAttachment = false;
    vk::PipelineStageFlags mSubpassWaitStages;
    std::vector<vk::UniqueFramebuffer> mFramebuffers;

    std::array<vk::UniqueSemaphore, FRAMES_IN_FLIGHT> mImageAvailableSemaphores;
    std::array<vk::UniqueSemaphore, FRAMES_IN_FLIGHT> mRenderFinishedSemaphores;
    std::array<vk::UniqueFence, FRAMES_IN_FLIGHT> mInFlightFences;
    std::vector<int> mImagesInFlight;  ///< frame slot that last used each image, -1 for none

    uint64_t mFrameId = ~uint64_t{0};  ///< all ones, so that the first frame is number 0
    uint32_t mFrameInFlightIndex = ~uint32_t{0};
    uint32_t mCurrentSwapChainImageIndex = 0;
    bool mFrameAcquired = false;      ///< the last vornBeginFrame has an image to draw into
    bool mSwapchainOutdated = false;  ///< an acquire or a present found the surface changed

    vk::UniqueCommandPool mCommandPool;
    std::deque<vk::UniqueCommandBuffer> mSingleUseCommandBuffers;  ///< oldest first

    vk::UniqueBuffer mBuiltInVertexBuffer;
    vk::UniqueDeviceMemory mBuiltInVertexMemory;
    vk::UniqueBuffer mBuiltInIndexBuffer;
    vk::UniqueDeviceMemory mBuiltInIndexMemory;
    uint32_t mBuiltInIndexCount = 0;
    vk::Pipeline mBuiltInPipeline;

    /// Layouts of every pipeline made by the framework, so that sets can be bound by pipeline alone.
    std::unordered_map<VkPipeline, std::pair<vk::UniqueDescriptorSetLayout, vk::UniquePipelineLayout>>
        mPipelineLayouts;

    /// glslang's process state is started by init and ended by destroy; this keeps the two paired
    /// when a failed init is followed by a destroy.
    bool mGlslangProcessStarted = false;
};

/// Memory of a buffer or image made by the framework; dropping the record frees the memory.
struct MemoryRecord {
    vk::UniqueDeviceMemory memory;
    vk::DeviceSize allocationSize = 0;
};

/// Memory records of buffers and images. They outlive vornDestroyFramework: every buffer and image
/// is destroyed by whoever made it.
struct ResourceRecords {
    std::unordered_map<VkBuffer, MemoryRecord> mBufferMemories;
    std::unordered_map<VkImage, MemoryRecord> mImageMemories;
};

/// The one framework of the process. Never destroyed: at process exit the device that the
/// handles belong to may already be gone.
FrameworkState& frameworkState();
ResourceRecords& resourceRecords();

/// The initialisation guard: fatal unless vornInitFramework has succeeded. `line` is the caller's.
void requireInitializedFramework(int line);
/// The guard of the destroy operations, with their own message.
void requireFrameworkNotDestroyed(int line);

/// The framework's view of the swapchain extent.
inline vk::Extent2D swapchainExtent() {
    return vk::Extent2D(frameworkState().mSwapchainConfig.imageExtent);
}

}  // namespace vorn::internal
