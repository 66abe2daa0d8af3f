// Views, clear values, render pass and framebuffers for the swapchain images of the configuration.
#include "FrameworkSetup.h"

#include <array>
#include <cstring>
#include <string>

namespace vorn::internal {

namespace {

/// The present attachments of one swapchain image: colour, then depth.
std::vector<const VornSwapchainImageDetails*> presentDetails(const VornSwapchainFramebufferComposition& entry) {
    // The pointers lead into the entry itself, so they hold only while the configuration's image
    // list is left unchanged. The order here becomes the attachment index: colour 0 and depth 1,
    // or depth 0 when there is no colour image.
    std::vector<const VornSwapchainImageDetails*> details;
    for (const VornSwapchainImageDetails* d : {&entry.colorAttachmentImageDetails, &entry.depthAttachmentImageDetails}) {
        if (d->imageHandle != VK_NULL_HANDLE) {
            details.push_back(d);
        }
    }
    return details;
}

// The usage bits decide, not the member the image was stored in. View aspect, store operation and
// final layout all follow from this answer.
bool isDepth(const VornSwapchainImageDetails& details) {
    return (details.imageUsage & VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT) != 0;
}

const char* validity(bool valid) {
    return valid ? "valid" : "invalid";
}

/// Every entry must have the same attachments as entry 0.
void checkSameAttachmentsAsFirst(const VornSwapchainFramebufferComposition& first,
                                 const VornSwapchainFramebufferComposition& entry, size_t i) {
    // Compares presence slot by slot, not just the number of attachments: an entry with only
    // colour and one with only depth both count 1, yet they differ.
    const bool firstColor = first.colorAttachmentImageDetails.imageHandle != VK_NULL_HANDLE;
    const bool entryColor = entry.colorAttachmentImageDetails.imageHandle != VK_NULL_HANDLE;
    if (firstColor != entryColor) {
        vornReportFatalError(
            std::string("If one VornSwapchainFramebufferComposition entry has a valid color image handle set, all "
                        "other VornSwapchainFramebufferComposition entries must have valid color image handles set, "
                        "too. However, swapchainImages[0] has a ") +
                validity(firstColor) + " handle, while swapchainImages[" + std::to_string(i) + "] has a " +
                validity(entryColor) + " handle",
            kUnit, __LINE__);
    }
    const bool firstDepth = first.depthAttachmentImageDetails.imageHandle != VK_NULL_HANDLE;
    const bool entryDepth = entry.depthAttachmentImageDetails.imageHandle != VK_NULL_HANDLE;
    if (firstDepth != entryDepth) {
        vornReportFatalError(
            std::string("If one VornSwapchainFramebufferComposition entry has a valid depth image handle set, all "
                        "other VornSwapchainFramebufferComposition entries must have valid depth image handles set, "
                        "too. However, swapchainImages[0] has a ") +
                validity(firstDepth) + " handle, while swapchainImages[" + std::to_string(i) + "]  has a " +
                validity(entryDepth) + " handle",
            kUnit, __LINE__);
    }
}

// One render pass, described from entry 0, serves every framebuffer, so attachment j of image i
// must have the format and usage of attachment j of image 0. The usage counts because it decides
// between colour and depth.
void checkMatchesFirst(const VornSwapchainImageDetails& first, const VornSwapchainImageDetails& details, size_t i,
                       size_t j) {
    const std::string element = "element[" + std::to_string(i) + ", " + std::to_string(j) + "] is set to ";
    const std::string firstElement = ", while element[0, " + std::to_string(j) + "] is set to ";
    if (details.imageFormat != first.imageFormat) {
        vornReportFatalError("Corresponding VornSwapchainImageDetails::imageFormat entries must be set to the same "
                             "formats! However, " +
                                 element + vk::to_string(vk::Format(details.imageFormat)) + firstElement +
                                 vk::to_string(vk::Format(first.imageFormat)),
                             kUnit, __LINE__);
    }
    if (details.imageUsage != first.imageUsage) {
        vornReportFatalError("Corresponding VornSwapchainImageDetails::imageUsage entries must be set to the same "
                             "values! However, " +
                                 element + vk::to_string(vk::ImageUsageFlags(details.imageUsage)) + firstElement +
                                 vk::to_string(vk::ImageUsageFlags(first.imageUsage)),
                             kUnit, __LINE__);
    }
}

vk::ImageView createView(vk::Device device, const VornSwapchainImageDetails& details) {
    // A view for an attachment covers one aspect here, and the range is mip level 0 and array
    // layer 0 only.
    const vk::ImageAspectFlags aspect =
        isDepth(details) ? vk::ImageAspectFlagBits::eDepth : vk::ImageAspectFlagBits::eColor;
    // Returns a plain handle that nothing destroys by itself; releaseSwapchainImages does it for
    // the views stored in the state.
    return device.createImageView(vk::ImageViewCreateInfo({}, details.imageHandle, vk::ImageViewType::e2D,
                                                          vk::Format(details.imageFormat), vk::ComponentMapping(),
                                                          vk::ImageSubresourceRange(aspect, 0, 1, 0, 1)));
}

/// Attachment descriptions and references, taken from entry 0.
struct AttachmentLayout {
    // The position in this list is the attachment index that the references, the framebuffer views
    // and the clear values must all share.
    std::vector<vk::AttachmentDescription> descriptions;
    std::vector<vk::AttachmentReference> colorReferences;
    // Empty when there is no depth image; createSwapchainAttachments derives mHasDepthAttachment
    // from that. The subpass uses the first element only.
    std::vector<vk::AttachmentReference> depthReferences;

    void add(const VornSwapchainImageDetails& details) {
        const bool depth = isDepth(details);
        // Read before the description is appended, so the first attachment gets index 0 and the
        // second index 1.
        const auto index = static_cast<uint32_t>(descriptions.size());
        // Starting from the undefined layout discards the old contents, which suits the clear.
        // Colour is stored and left in the layout presentation needs, so no separate transition is
        // required; depth is of no use after the pass and is not kept.
        descriptions.emplace_back(
            vk::AttachmentDescriptionFlags(), vk::Format(details.imageFormat), vk::SampleCountFlagBits::e1,
            vk::AttachmentLoadOp::eClear, depth ? vk::AttachmentStoreOp::eDontCare : vk::AttachmentStoreOp::eStore,
            vk::AttachmentLoadOp::eLoad, vk::AttachmentStoreOp::eStore, vk::ImageLayout::eUndefined,
            depth ? vk::ImageLayout::eDepthStencilAttachmentOptimal : vk::ImageLayout::ePresentSrcKHR);
        if (depth) {
            depthReferences.emplace_back(index, vk::ImageLayout::eDepthStencilAttachmentOptimal);
        } else {
            colorReferences.emplace_back(index, vk::ImageLayout::eColorAttachmentOptimal);
        }
    }
};

// Expects mHasDepthAttachment to be set already and to agree with the layout, because the front of
// depthReferences is taken on its word.
void createRenderPass(FrameworkState& state, const AttachmentLayout& layout) {
    const bool depth = state.mHasDepthAttachment;
    // The subpass only points into the layout's lists, so the layout must outlive both render pass
    // creations below.
    const vk::SubpassDescription subpass({}, vk::PipelineBindPoint::eGraphics, {}, layout.colorReferences, {},
                                         depth ? &layout.depthReferences.front() : nullptr, {});

    using Stage = vk::PipelineStageFlagBits;
    using Access = vk::AccessFlagBits;
    const vk::PipelineStageFlags fragmentTests = Stage::eEarlyFragmentTests | Stage::eLateFragmentTests;
    // The colour attachment's clear and layout transition happen at colour-attachment output:
    // without that stage here, neither waits for the image acquisition (the semaphore waits at
    // these stages) nor for the last frame's writes to the same image.
    vk::PipelineStageFlags srcStages = Stage::eTransfer | Stage::eColorAttachmentOutput;
    // Fragment shader reads are included so that transfers recorded before the pass, such as
    // texture uploads, are finished and visible when the shader samples them.
    vk::PipelineStageFlags dstStages = Stage::eFragmentShader | Stage::eColorAttachmentOutput;
    vk::AccessFlags srcAccess = Access::eTransferWrite;
    vk::AccessFlags dstAccess = Access::eShaderRead | Access::eColorAttachmentWrite;
    // Depth is cleared in the early tests and may be written in the late ones, so both stages join
    // on either side. The write on the source side also orders this pass after earlier depth
    // writes.
    if (depth) {
        srcStages |= fragmentTests;
        dstStages |= fragmentTests;
        srcAccess |= Access::eDepthStencilAttachmentWrite;
        dstAccess |= Access::eDepthStencilAttachmentRead | Access::eDepthStencilAttachmentWrite;
    }
    // The first dependency guards the way into the subpass. The second makes the final transition
    // to the present layout wait for the colour writes.
    const std::array<vk::SubpassDependency, 2> dependencies = {
        vk::SubpassDependency(VK_SUBPASS_EXTERNAL, 0, srcStages, dstStages, srcAccess, dstAccess),
        vk::SubpassDependency(0, VK_SUBPASS_EXTERNAL, Stage::eColorAttachmentOutput, Stage::eBottomOfPipe,
                              Access::eColorAttachmentWrite, {})};
    // Holds colour-attachment output with or without depth, and the fragment test stages only with
    // it.
    state.mSubpassWaitStages = dstStages;
    state.mRenderPass =
        state.mDevice.createRenderPassUnique(vk::RenderPassCreateInfo({}, layout.descriptions, subpass, dependencies));
    // The same pass, compatible with it, but its attachments start undefined instead of cleared.
    std::vector<vk::AttachmentDescription> overwriting = layout.descriptions;
    // Vulkan's render pass compatibility ignores load operations, so the framebuffers and
    // pipelines made for mRenderPass also work with this variant.
    for (vk::AttachmentDescription& attachment : overwriting) {
        attachment.loadOp = vk::AttachmentLoadOp::eDontCare;
    }
    state.mOverwritingRenderPass =
        state.mDevice.createRenderPassUnique(vk::RenderPassCreateInfo({}, overwriting, subpass, dependencies));
}

}  // namespace

namespace {

/// The views and clear values of every image of the configuration; the layout of the first.
AttachmentLayout createViews(FrameworkState& state) {
    const auto& entries = state.mSwapchainConfig.swapchainImages;
    // Entry 0 is read before the loop, so the configuration must hold at least one image.
    const std::vector<const VornSwapchainImageDetails*> firstDetails = presentDetails(entries[0]);
    AttachmentLayout layout;

    state.mImageViews.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<const VornSwapchainImageDetails*> details = presentDetails(entries[i]);
        // Runs before the lists are indexed together: once both slots agree with entry 0,
        // firstDetails[j] and details[j] exist for the same j and mean the same kind of
        // attachment.
        checkSameAttachmentsAsFirst(entries[0], entries[i], i);
        if (firstDetails.size() != details.size()) {
            vornReportFatalError("attachments_0.size() != attachments_i.size()", kUnit, __LINE__);
        }
        // Appends, while the code below writes to index i. The two agree only if mClearValues was
        // empty on entry.
        state.mClearValues.emplace_back();
        state.mImageViews[i].resize(details.size());
        for (size_t j = 0; j < details.size(); ++j) {
            checkMatchesFirst(*firstDetails[j], *details[j], i, j);
            state.mImageViews[i][j] = createView(state.mDevice, *details[j]);
            // One image is enough to describe the attachments, since the others are checked
            // against it. Adding each would give three images with depth six descriptions instead
            // of two.
            if (i == 0) {
                layout.add(*details[j]);
            }
            vk::ClearValue clearValue;
            // Guards the byte copy below, which reads as many bytes as the C++ wrapper has from
            // the C union.
            static_assert(sizeof(clearValue) == sizeof(VkClearValue));
            // Bytes as given: which member is meant depends on the attachment.
            std::memcpy(static_cast<void*>(&clearValue), &details[j]->imageClearValue, sizeof(clearValue));
            // Vulkan picks clear values by attachment index, so they are pushed in the same order
            // as the descriptions.
            state.mClearValues[i].push_back(clearValue);
        }
    }
    return layout;
}

// Needs mRenderPass and the views to exist. Framebuffer i belongs to swapchain image i, so an
// acquired image index can select it directly.
void createFramebuffers(FrameworkState& state) {
    const vk::Extent2D extent = swapchainExtent();
    state.mFramebuffers.reserve(state.mImageViews.size());
    for (const std::vector<vk::ImageView>& views : state.mImageViews) {
        // The views stand in the order of the attachment descriptions, as the render pass expects.
        // The handle is unique, so clearing the list destroys the framebuffer.
        state.mFramebuffers.push_back(state.mDevice.createFramebufferUnique(
            vk::FramebufferCreateInfo({}, *state.mRenderPass, views, extent.width, extent.height, 1)));
    }
}

/// The framebuffers, views and clear values; the render passes stay.
void releaseSwapchainImages(FrameworkState& state) {
    // The framebuffers refer to the views and therefore go first.
    state.mFramebuffers.clear();
    for (const std::vector<vk::ImageView>& views : state.mImageViews) {
        for (const vk::ImageView view : views) {
            state.mDevice.destroyImageView(view);
        }
    }
    // Emptying the list keeps a second release from destroying the same handles again.
    state.mImageViews.clear();
    // Kept lists would be appended to by the next vornInitFramework and hand out stale clear values.
    state.mClearValues.clear();
}

}  // namespace

// The order is fixed: the views yield the layout, the depth flag is read by createRenderPass, and
// the framebuffers need the finished render pass.
void createSwapchainAttachments(FrameworkState& state) {
    const AttachmentLayout layout = createViews(state);
    state.mHasDepthAttachment = !layout.depthReferences.empty();
    createRenderPass(state, layout);
    createFramebuffers(state);
}

// The state's configuration must already describe the new swapchain, because createViews reads it
// from there. The device must be idle, since the old framebuffers and views are destroyed at once.
void recreateSwapchainImages(FrameworkState& state) {
    releaseSwapchainImages(state);
    const AttachmentLayout layout = createViews(state);
    // Pipelines and the passes that draw with them were made for these render passes.
    if (!layout.depthReferences.empty() != state.mHasDepthAttachment) {
        vornReportFatalError("the new swapchain's attachments differ from the render pass's", kUnit, __LINE__);
    }
    createFramebuffers(state);
}

// Framebuffers and views go before the render passes they were used with. The device must still
// exist, as each of these steps destroys objects made from it.
void releaseSwapchainAttachments(FrameworkState& state) {
    releaseSwapchainImages(state);
    state.mOverwritingRenderPass.reset();
    state.mRenderPass.reset();
}

}  // namespace vorn::internal
