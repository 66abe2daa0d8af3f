// The framework's own recording path: single-use command buffers with the render pass begun on
// the current swapchain image, and the few commands recorded into them.
#include "FrameworkQueries.h"
#include "FrameworkState.h"

#include <algorithm>
#include <string>

using namespace vorn::internal;

namespace {

/// Programming-error checks of this file, reported like every other fatal error.
void check(bool condition, const char* text, int line) {
    if (!condition) {
        vornReportFatalError(text, kUnit, line);
    }
}

/// Frees the oldest single-use buffers. One is kept per swapchain image, long enough for the frame
/// that used it to have left the GPU.
void retireOldCommandBuffers(FrameworkState& state) {
    auto& buffers = state.mSingleUseCommandBuffers;
    // At least one buffer is kept even when there are no image views, so a list that is not empty
    // is never emptied here.
    const int32_t keep = std::max(static_cast<int32_t>(state.mImageViews.size()), 1);
    // The subtraction is done in signed numbers because it may go below zero. With 3 images and 5
    // buffers, 2 are erased; with 2 buffers the result is -1, which max turns into 0, where an
    // unsigned size would wrap to a huge count.
    const int32_t numToErase = std::max(0, static_cast<int32_t>(buffers.size()) - keep);
    check(static_cast<size_t>(numToErase) <= buffers.size(), "numToErase <= mSingleUseCommandBuffers.size()",
          __LINE__);
    // Only meaningful when something is retired: a first recording after frame 10 starts with none.
    check(numToErase == 0 || static_cast<size_t>(numToErase) < buffers.size() || state.mFrameId < 10,
          "numToErase < mSingleUseCommandBuffers.size() || mFrameId < 10", __LINE__);
    // New buffers are appended at the back, so the front holds the oldest ones. Erasing the owning
    // handles returns the buffers to their command pool, and plain handles fetched earlier for
    // them become invalid.
    buffers.erase(buffers.begin(), buffers.begin() + numToErase);
}

vk::CommandBuffer currentCommandBuffer(const char* messageWhenNone, int line) {
    const FrameworkState& state = frameworkState();
    if (state.mSingleUseCommandBuffers.empty()) {
        vornReportFatalError(messageWhenNone, kUnit, line);
    }
    // The newest buffer is the current one. Only a plain handle is returned; the list keeps
    // ownership until the buffer is retired.
    return *state.mSingleUseCommandBuffers.back();
}

}  // namespace

void vornStartRecordingCommands() {
    requireInitializedFramework(__LINE__);
    FrameworkState& state = frameworkState();
    // Retiring comes before the new buffer is added, so the list can hold one more than the number
    // kept: with 3 images it settles at 4 entries after each start.
    retireOldCommandBuffers(state);

    std::vector<vk::UniqueCommandBuffer> tmp = state.mDevice.allocateCommandBuffersUnique(
        vk::CommandBufferAllocateInfo(*state.mCommandPool, vk::CommandBufferLevel::ePrimary, 1));
    check(!tmp.empty(), "!tmp.empty()", __LINE__);
    // Stored before recording begins, because the other functions find the current buffer at the
    // back of this list, and because `tmp` would otherwise free it on return.
    state.mSingleUseCommandBuffers.push_back(std::move(tmp.front()));

    const vk::CommandBuffer commandBuffer = *state.mSingleUseCommandBuffers.back();
    // One-time submit promises that each recording is submitted once only; another frame needs a
    // new vornStartRecordingCommands.
    commandBuffer.begin(vk::CommandBufferBeginInfo(vk::CommandBufferUsageFlagBits::eOneTimeSubmit));

    const uint32_t image = state.mCurrentSwapChainImageIndex;
    // The same image index selects both the framebuffer and the clear values below, so both lists
    // need an entry for it.
    check(image < state.mFramebuffers.size(), "mCurrentSwapChainImageIndex < mFramebuffers.size()", __LINE__);
    check(image < state.mClearValues.size(), "mCurrentSwapChainImageIndex < mClearValues.size()", __LINE__);
    // The render pass covers the whole swapchain extent and stays open after this function
    // returns, so that draws can be recorded into it. vornEndRecordingCommands closes it. Inline
    // contents mean that the commands go directly into this primary buffer.
    commandBuffer.beginRenderPass(vk::RenderPassBeginInfo(*state.mRenderPass, *state.mFramebuffers[image],
                                                          vk::Rect2D({0, 0}, swapchainExtent()),
                                                          state.mClearValues[image]),
                                  vk::SubpassContents::eInline);
}

void vornEndRecordingCommands() {
    requireInitializedFramework(__LINE__);
    const vk::CommandBuffer commandBuffer = currentCommandBuffer(
        "There are no command buffers which could be recording.Have you called vornStartRecordingCommands "
        "beforehand?",
        __LINE__);
    // The render pass has to be closed first: Vulkan does not allow a command buffer to be ended
    // inside one.
    commandBuffer.endRenderPass();
    commandBuffer.end();
    // Stays in the queue until a later vornStartRecordingCommands retires it.
    frameworkState().mQueue.submit(vk::SubmitInfo({}, {}, commandBuffer, {}), nullptr);
}

// Returns the newest list entry, which remains there after vornEndRecordingCommands. Getting a
// handle therefore does not prove that recording is still open.
VkCommandBuffer vornGetCurrentCommandBuffer() {
    return currentCommandBuffer("There are no command buffers. Have you called vornStartRecordingCommands beforehand?",
                                __LINE__);
}

void vornBindDescriptorSetToPipeline(VkDescriptorSet descriptorSet, VkPipeline pipeline) {
    requireInitializedFramework(__LINE__);
    const vk::CommandBuffer commandBuffer = currentCommandBuffer(
        "There are no command buffers to record commands into. Have you called vornStartRecordingCommands() "
        "beforehand?",
        __LINE__);
    const vk::DescriptorSet set(descriptorSet);
    // The pipeline serves only to look up its layout; it is not bound here. The set goes to set
    // number 0, without dynamic offsets.
    commandBuffer.bindDescriptorSets(vk::PipelineBindPoint::eGraphics, vornGetPipelineLayout(pipeline), 0, set, {});
}

void vornDrawBuiltInMesh(VkPipeline pipeline, VkDescriptorSet descriptorSet) {
    requireInitializedFramework(__LINE__);
    // Called for its check alone, the result being dropped: it reports an empty list before back()
    // is used on it further down.
    currentCommandBuffer("There are no command buffers to record commands into. Have you called "
                         "vornStartRecordingCommands beforehand?",
                         __LINE__);
    // A null set means that the pipeline needs no descriptors; the shorter overloads rely on this.
    if (descriptorSet != VK_NULL_HANDLE) {
        vornBindDescriptorSetToPipeline(descriptorSet, pipeline);
    }
    const FrameworkState& state = frameworkState();
    check(state.mCurrentSwapChainImageIndex < state.mFramebuffers.size(),
          "mCurrentSwapChainImageIndex < mFramebuffers.size()", __LINE__);
    check(state.mCurrentSwapChainImageIndex < state.mClearValues.size(),
          "mCurrentSwapChainImageIndex < mClearValues.size()", __LINE__);

    const vk::CommandBuffer commandBuffer = *state.mSingleUseCommandBuffers.back();
    commandBuffer.bindPipeline(vk::PipelineBindPoint::eGraphics, pipeline);
    // createBuiltInMesh packs three floats per vertex without padding, so the pipeline must read
    // binding 0 with a stride of 12 bytes.
    commandBuffer.bindVertexBuffers(0, *state.mBuiltInVertexBuffer, vk::DeviceSize{0});
    commandBuffer.bindIndexBuffer(*state.mBuiltInIndexBuffer, 0, vk::IndexType::eUint32);
    // The count was stored by createBuiltInMesh: 32 patches of 9 cells with 6 indices each make
    // 1728. They are drawn as a single instance.
    commandBuffer.drawIndexed(state.mBuiltInIndexCount, 1, 0, 0, 0);
}

void vornDrawBuiltInMesh(VkPipeline pipeline) {
    vornDrawBuiltInMesh(pipeline, VK_NULL_HANDLE);
}

void vornDrawBuiltInMesh() {
    // Checked here as well as in the overload, because the built-in pipeline is read from the
    // state before that overload runs.
    requireInitializedFramework(__LINE__);
    vornDrawBuiltInMesh(frameworkState().mBuiltInPipeline, VK_NULL_HANDLE);
}

size_t vorn::internal::singleUseCommandBufferCount() {
    return frameworkState().mSingleUseCommandBuffers.size();
}
