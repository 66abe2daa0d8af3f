/*
 * Describes a render pass that clears colour and depth, keeps the colour and leaves it ready for
 * sampling. The colour description is filled in once and copied for depth and emission, which then
 * override only what differs. The optional emission has its places in fixed arrays, and the counts
 * decide whether Vulkan sees them. Two external dependencies order the pass against its
 * neighbours, so a fragment shader that samples the result afterwards needs no barrier of its own.
 */
#include "vulkan/SampledTargetRenderPass.h"

#include "Utils.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

namespace {
const char* const kUnit = "SampledTargetRenderPass";
}  // namespace

VkRenderPass createSampledTargetRenderPass(VkDevice device, VkFormat colorFormat, VkFormat depthFormat,
                                           VkFormat emissionFormat) {
    // Colour first, then depth, as in the framework's pass, so a scene target's pass without the
    // emission is compatible with it.
    const bool emission = emissionFormat != VK_FORMAT_UNDEFINED;
    VkAttachmentDescription attachments[3]{};
    attachments[0].format = colorFormat;
    attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
    attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // An undefined initial layout accepts the image in whatever layout it is, even just created,
    // and drops its old contents, which the clear replaces anyway.
    attachments[0].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachments[0].finalLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    attachments[1] = attachments[0];
    attachments[1].format = depthFormat;
    // Depth serves the tests within this pass alone; a later pass cannot rely on its values.
    attachments[1].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachments[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    attachments[2] = attachments[0];
    attachments[2].format = emissionFormat;

    // The first number indexes `attachments`: shader output 0 goes to attachment 0 and output 1 to
    // attachment 2, since depth holds index 1. A pipeline for this pass needs as many blend states
    // as colours are counted below, 1 or 2.
    const VkAttachmentReference colorReferences[2] = {{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL},
                                                      {2, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL}};
    const VkAttachmentReference depthReference{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = emission ? 2 : 1;
    subpass.pColorAttachments = colorReferences;
    subpass.pDepthStencilAttachment = &depthReference;

    // In: earlier reads of the colour finish before it is overwritten, and earlier depth tests
    // before the depth clear. Out: the next pass samples the colour only once it is written, at
    // any texel (not only the fragment's own, so not by region).
    const VkPipelineStageFlags fragmentTests =
        VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    // Without the first dependency, the implicit one would let the layout change and the clear
    // start while an earlier pass still samples the image.
    VkSubpassDependency dependencies[2]{};
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    dependencies[0].srcStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | fragmentTests;
    dependencies[0].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | fragmentTests;
    dependencies[0].srcAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependencies[0].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                                    VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                                    VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependencies[1].srcSubpass = 0;
    dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    // Only fragment shader reads are covered; a read in another stage, such as a transfer, needs
    // its own barrier.
    dependencies[1].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
    dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    dependencies[1].dstAccessMask = VK_ACCESS_SHADER_READ_BIT;

    VkRenderPassCreateInfo info = initializers::renderPassCreateInfo();
    info.attachmentCount = emission ? 3 : 2;
    info.pAttachments = attachments;
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 2;
    info.pDependencies = dependencies;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateRenderPass(device, &info, nullptr, &renderPass), kUnit);
    // The caller owns the render pass and destroys it.
    return renderPass;
}
