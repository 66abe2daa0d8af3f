// Read access to the framework state for the game. None of these checks the initialisation flag.
#include "FrameworkState.h"

#include <iostream>
#include <stdexcept>
#include <string>

using namespace vorn::internal;

namespace {

/// The accessors' shorter fatal report: no unit, no line.
[[noreturn]] void reportAccessorError(const std::string& message) {
    std::cout << "ERROR:   " << message << std::endl;
    // The report ends in std::endl, which flushes, so the line is out before the exception leaves,
    // even if nothing catches it.
    throw std::runtime_error(message);
}

}  // namespace

// Sums the recorded allocation sizes, not the sizes callers asked for: buffers of 256 and 512
// bytes and one image of 1024 give 1792 bytes. The records outlive vornDestroyFramework, so
// resources left over after it are still counted.
VornLiveResources vornCountLiveResources() {
    VornLiveResources live{resourceRecords().mBufferMemories.size(), resourceRecords().mImageMemories.size(), 0};
    for (const auto& record : resourceRecords().mBufferMemories) {
        live.bytes += record.second.allocationSize;
    }
    for (const auto& record : resourceRecords().mImageMemories) {
        live.bytes += record.second.allocationSize;
    }
    return live;
}

VkRenderPass vornGetRenderPass() {
    // A borrowed handle: the state's unique handle keeps ownership, so the caller must not destroy
    // it.
    return *frameworkState().mRenderPass;
}

VkRenderPass vornGetOverwritingRenderPass() {
    return *frameworkState().mOverwritingRenderPass;
}

VkFramebuffer vornGetFramebuffer(uint32_t index) {
    const auto& framebuffers = frameworkState().mFramebuffers;
    // With three framebuffers, index 2 is the last one accepted; with none, even 0 is refused.
    if (index >= framebuffers.size()) {
        reportAccessorError("The given index[" + std::to_string(index) +
                            "] is larger than the number of available framebuffers[" +
                            std::to_string(framebuffers.size()) + "]");
    }
    return *framebuffers[index];
}

VkFramebuffer vornGetCurrentFramebuffer() {
    // A vornBeginFrame that gets no image leaves the index alone, so this may still name an
    // earlier frame's framebuffer.
    return vornGetFramebuffer(frameworkState().mCurrentSwapChainImageIndex);
}

uint32_t vornGetFramebufferCount() {
    return static_cast<uint32_t>(frameworkState().mFramebuffers.size());
}

uint32_t vornGetCurrentSwapchainImageIndex() {
    return frameworkState().mCurrentSwapChainImageIndex;
}

const VornSwapchainConfig* vornGetSwapchainConfig() {
    // Points into the live state: the address stays good, but vornRecreateSwapchainImages and
    // vornDestroyFramework change what it shows.
    return &frameworkState().mSwapchainConfig;
}

VkQueue vornGetQueue() {
    const vk::Queue queue = frameworkState().mQueue;
    // Null before vornInitFramework and again after vornDestroyFramework.
    if (!queue) {
        reportAccessorError("VkQueue is not initialized!");
    }
    return queue;
}

VkPipelineViewportStateCreateInfo vornGetDefaultViewportState() {
    // Storage of its own, so that the pointers handed out stay valid after the call.
    static VkViewport viewport;
    static VkRect2D scissor;
    const VkExtent2D extent = frameworkState().mSwapchainConfig.imageExtent;
    // Each call rewrites the shared storage, so structures returned earlier see the newest extent
    // too.
    viewport = {0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height), 0.0f, 1.0f};
    scissor = {{0, 0}, extent};

    VkPipelineViewportStateCreateInfo viewportState = {};
    viewportState.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    viewportState.viewportCount = 1;
    viewportState.pViewports = &viewport;
    viewportState.scissorCount = 1;
    viewportState.pScissors = &scissor;
    return viewportState;
}
