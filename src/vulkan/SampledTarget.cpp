/*
 * Builds a colour and a depth image with the framebuffer that draws into them, and takes them down
 * again. Both images come from one helper, and the framebuffer is made last because it needs their
 * views. The emission view is placed in the framebuffer but not kept in the target, so its owner
 * must keep it alive as long as the framebuffer is used.
 */
#include "vulkan/SampledTarget.h"

#include "vulkan/Vulkan.h"
#include "vulkan/VulkanFormats.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

namespace {

const char* const kUnit = "SampledTarget";

/// A 2-D image of one level and layer with `usage` in device-local memory, and a view of `aspect`.
DeviceImage createAttachmentImage(VulkanContext* context, VkExtent2D extent, VkFormat format, VkImageUsageFlags usage,
                                  VkImageAspectFlags aspect) {
    DeviceImageDescription description;
    description.format = format;
    description.extent = extent;
    description.usage = usage;
    description.aspect = aspect;
    return createDeviceImage(context, description);
}

}  // namespace

void createSampledTarget(VulkanContext* context, VkRenderPass renderPass, VkExtent2D extent, VkFormat colorFormat,
                         VkFormat depthFormat, SampledTarget* target, VkImageView emission) {
    // Also copied from, by tests that read a pass's result back.
    target->color = createAttachmentImage(
        context, extent, colorFormat,
        VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
        VK_IMAGE_ASPECT_COLOR_BIT);
    VkImageAspectFlags depthAspect = VK_IMAGE_ASPECT_DEPTH_BIT;
    // A combined format such as D24_UNORM_S8_UINT has both aspects in its view, a pure depth
    // format only the first.
    if (formatHasStencil(depthFormat)) {
        depthAspect |= VK_IMAGE_ASPECT_STENCIL_BIT;
    }
    target->depth =
        createAttachmentImage(context, extent, depthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, depthAspect);

    // The order must match the attachment indices of the render pass: colour 0, depth 1, emission
    // 2. A null third view stays outside the count.
    const VkImageView views[] = {target->color.view, target->depth.view, emission};
    VkFramebufferCreateInfo info = initializers::framebufferCreateInfo();
    info.renderPass = renderPass;
    info.attachmentCount = emission != VK_NULL_HANDLE ? 3 : 2;
    info.pAttachments = views;
    info.width = extent.width;
    info.height = extent.height;
    info.layers = 1;
    VORN_REQUIRE_VK(vkCreateFramebuffer(context->device, &info, nullptr, &target->framebuffer), kUnit);
}

void destroySampledTarget(VkDevice device, SampledTarget* target) {
    // The framebuffer refers to the image views, so it goes before them. The GPU must have
    // finished with all of them.
    vkDestroyFramebuffer(device, target->framebuffer, nullptr);
    destroyDeviceImage(device, target->color);
    destroyDeviceImage(device, target->depth);
    *target = SampledTarget{};
}
