/*
 * Renders a test's draws into images of its own size instead of a window and brings the result
 * back as plain bytes. The constructor picks one of two render passes, so that the pipelines under
 * test fit, and builds the framebuffer and host-visible buffers around it. A test then records
 * begin, its draws and endAndCopy into one command buffer, submits it and waits for it to finish
 * before it asks for pixels. The layout in which the pass leaves the colour is remembered in
 * finalLayout, which links the constructor's choice to the barrier in endAndCopy.
 */
#include "OffscreenFrame.h"

#include "GpuTestEnvironment.h"
#include "vulkan/SampledTargetRenderPass.h"
#include "vulkan/Vulkan.h"
#include "Utils.h"

#include <cstring>

namespace vorn::test {
namespace {
// Used by the depth image and by both render passes, so the one framebuffer setup fits either.
constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;
}  // namespace

// The destructor releases everything through context.device, so the device must outlive the frame.
OffscreenFrame::OffscreenFrame(VulkanContext& context, uint32_t width, uint32_t height, Pass pass)
    : context(context), width(width), height(height) {
    // Pipelines only work with a pass whose attachment formats match theirs, so the format is
    // taken from the first swapchain image. The swapchain configuration must therefore exist, with
    // at least one image, before a frame is made.
    colorFormat = vornGetSwapchainConfig()->swapchainImages[0].colorAttachmentImageDetails.imageFormat;
    color = createGpuImage(context, width, height, 1, colorFormat,
                           VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                               VK_IMAGE_USAGE_SAMPLED_BIT,
                           VK_IMAGE_ASPECT_COLOR_BIT);
    depth = createGpuImage(context, width, height, 1, kDepthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                           VK_IMAGE_ASPECT_DEPTH_BIT);

    VkAttachmentDescription attachments[2]{};
    attachments[0].format = colorFormat;
    attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
    attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // An undefined initial layout lets the driver drop the old contents, which is harmless because
    // the attachment is cleared. It also means the same frame can be recorded again whatever
    // layout its images were left in.
    attachments[0].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // Load and store operations and initial and final layouts don't count towards render pass
    // compatibility, so this pass may end ready for the copy and still accept pipelines made for a
    // pass that ends otherwise.
    attachments[0].finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    // Depth keeps the single sample, the clear and the undefined initial layout; it is never read
    // back, so its contents needn't be stored.
    attachments[1] = attachments[0];
    attachments[1].format = kDepthFormat;
    attachments[1].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachments[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    const VkAttachmentReference colorReference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference depthReference{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colorReference;
    subpass.pDepthStencilAttachment = &depthReference;
    // Compatibility includes the dependencies: these are the framework's.
    const VkPipelineStageFlags fragmentTests =
        VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    VkSubpassDependency dependencies[2]{};
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    const VkPipelineStageFlags colorOutput = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    // Transfers recorded earlier finish before fragment shaders read their results, and earlier
    // depth writes finish before this pass clears and tests depth.
    dependencies[0].srcStageMask = VK_PIPELINE_STAGE_TRANSFER_BIT | colorOutput | fragmentTests;
    dependencies[0].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | colorOutput | fragmentTests;
    dependencies[0].srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependencies[0].dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                                    VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                                    VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependencies[1].srcSubpass = 0;
    dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[1].dstStageMask = VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
    dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    VkRenderPassCreateInfo renderPassInfo{};
    renderPassInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    renderPassInfo.attachmentCount = 2;
    renderPassInfo.pAttachments = attachments;
    renderPassInfo.subpassCount = 1;
    renderPassInfo.pSubpasses = &subpass;
    renderPassInfo.dependencyCount = 2;
    renderPassInfo.pDependencies = dependencies;
    if (context.sceneScaled() && pass == Pass::Scene) {
        // The scene's pipelines are made for the scene target's pass, whose dependencies differ;
        // it leaves the colour ready for sampling, and the copy moves it on from there.
        const bool withEmission = context.sceneWritesEmission();
        // The image, the format given to the pass and the framebuffer's third view must appear
        // together or not at all, or the framebuffer won't match the pass.
        if (withEmission) {
            emission = createGpuImage(context, width, height, 1, VulkanContext::emissionFormat,
                                      VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                                          VK_IMAGE_USAGE_SAMPLED_BIT,
                                      VK_IMAGE_ASPECT_COLOR_BIT);
        }
        renderPass = createSampledTargetRenderPass(context.device, colorFormat, kDepthFormat,
                                                   withEmission ? VulkanContext::emissionFormat : VK_FORMAT_UNDEFINED);
        // endAndCopy uses this as the old layout for both colour and emission.
        finalLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    } else {
        expectSuccess(vkCreateRenderPass(context.device, &renderPassInfo, nullptr, &renderPass), "render pass");
    }

    // The order is that of the attachment indices: 0 colour, 1 depth, 2 emission. The clear values
    // in begin follow it too. Without emission the count of 2 keeps the last view from being read.
    const VkImageView views[] = {color.view, depth.view, emission.view};
    VkFramebufferCreateInfo framebufferInfo{};
    framebufferInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    framebufferInfo.renderPass = renderPass;
    framebufferInfo.attachmentCount = hasEmission() ? 3 : 2;
    framebufferInfo.pAttachments = views;
    framebufferInfo.width = width;
    framebufferInfo.height = height;
    framebufferInfo.layers = 1;
    expectSuccess(vkCreateFramebuffer(context.device, &framebufferInfo, nullptr, &framebuffer), "framebuffer");

    // Four bytes per texel: a 64 × 32 frame needs 64 · 32 · 4 = 8192 bytes. A colour or emission
    // format with larger texels would need a larger buffer here. Coherent memory spares the reader
    // an explicit invalidate.
    context.createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                         VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &readback,
                         VkDeviceSize{width} * height * 4);
    if (hasEmission()) {
        context.createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                             VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                             &emissionReadback, VkDeviceSize{width} * height * 4);
    }
}

// The GPU must be done with the frame by now. The framebuffer goes before the images whose views
// it refers to.
OffscreenFrame::~OffscreenFrame() {
    readback.destroy();
    emissionReadback.destroy();
    vkDestroyFramebuffer(context.device, framebuffer, nullptr);
    vkDestroyRenderPass(context.device, renderPass, nullptr);
    destroyDeviceImage(context.device, emission);
    destroyDeviceImage(context.device, depth);
    destroyDeviceImage(context.device, color);
}

// Opens the pass and leaves it open for the caller's draws. The caller chooses the depth clear
// value because it has to suit the depth comparison of the pipelines drawn: 1 for less-than tests,
// 0 for greater-than tests.
void OffscreenFrame::begin(VkCommandBuffer commandBuffer, float depthClear) {
    VkClearValue clears[3]{};
    clears[0].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    clears[1].depthStencil = {depthClear, 0};
    clears[2].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    beginInfo.renderPass = renderPass;
    beginInfo.framebuffer = framebuffer;
    beginInfo.renderArea = {{0, 0}, {width, height}};
    beginInfo.clearValueCount = hasEmission() ? 3 : 2;
    beginInfo.pClearValues = clears;
    vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    // Every scene pipeline takes its viewport while recording, as the game's scene pass sets it.
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, {width, height}};
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
}

// Closes the pass that begin opened, since image copies aren't allowed inside one, and must be
// recorded into the same command buffer.
void OffscreenFrame::endAndCopy(VkCommandBuffer commandBuffer) {
    vkCmdEndRenderPass(commandBuffer);
    // The pass's last dependency (the framework's) ends at bottom of pipe, an empty second scope:
    // nothing chains onto it, so the final layout transition is waited for through all commands.
    VkImageMemoryBarrier toCopy{};
    toCopy.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    toCopy.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    toCopy.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    // Has to be the layout the pass really left, or the contents may be lost in the transition.
    toCopy.oldLayout = finalLayout;
    toCopy.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    toCopy.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toCopy.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toCopy.image = color.image;
    toCopy.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    // Both barriers differ only in their image; the second is passed on only when there is
    // emission.
    VkImageMemoryBarrier toCopies[2] = {toCopy, toCopy};
    toCopies[1].image = emission.image;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                         nullptr, 0, nullptr, hasEmission() ? 2 : 1, toCopies);
    VkMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    // Row length and image height stay zero, which means tightly packed rows. Pixel (3, 2) of a
    // frame 64 wide starts at byte (2 · 64 + 3) · 4 = 524.
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageExtent = {width, height, 1};
    vkCmdCopyImageToBuffer(commandBuffer, color.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, readback.buffer, 1,
                           &copy);
    if (hasEmission()) {
        vkCmdCopyImageToBuffer(commandBuffer, emission.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                               emissionReadback.buffer, 1, &copy);
    }
    // Makes the copied bytes visible to the host. Coherent memory and a fence wait alone don't
    // cover this. A global memory barrier serves both buffers at once.
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier,
                         0, nullptr, 0, nullptr);
}

namespace {
// Returns a copy, so the bytes stay valid after the frame is recorded again or destroyed.
std::vector<uint8_t> bytesOf(DeviceBuffer& buffer) {
    std::vector<uint8_t> bytes(static_cast<size_t>(buffer.size));
    buffer.map();
    std::memcpy(bytes.data(), buffer.mapped, bytes.size());
    buffer.unmap();
    return bytes;
}
}  // namespace

// Meaningful only once the command buffer with endAndCopy has finished executing. The channel
// order is that of colorFormat, so a BGRA swapchain format gives blue first.
std::vector<uint8_t> OffscreenFrame::pixels() { return bytesOf(readback); }

// Call only when hasEmission() is true, as the buffer isn't created otherwise.
std::vector<uint8_t> OffscreenFrame::emissionPixels() { return bytesOf(emissionReadback); }

}  // namespace vorn::test
