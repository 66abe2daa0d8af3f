/*
 * Makes and destroys an offscreen target: a colour image that can be sampled later, a depth image
 * that serves only as an attachment, and a framebuffer joining the two. Both images come from
 * `createDeviceImage`, and their handles reach the caller's record as soon as each image is
 * complete. That record is therefore what the caller passes on for destruction, even when a later
 * step failed.
 */
#include "vulkan/SampledTarget.h"

#include "vulkan/DeviceImage.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanFormats.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

namespace {

const char* const kUnit = "SampledTarget";

/// A 2-D image of one level and layer with `usage` in device-local memory, and a view of `aspect`.
void createAttachmentImage(VulkanContext* context, VkExtent2D extent, VkFormat format, VkImageUsageFlags usage,
                           VkImageAspectFlags aspect, VkImage* image, VkDeviceMemory* memory, VkImageView* view) {
    DeviceImageDescription description;
    description.format = format;
    description.extent = extent;
    description.usage = usage;
    description.aspect = aspect;
    const DeviceImage made = createDeviceImage(context, description);
    *image = made.image;
    *memory = made.memory;
    *view = made.view;
}

}  // namespace

// `target` should hold nothing on entry, because its handles are overwritten without being
// destroyed. The formats must be those `renderPass` was made with.
void createSampledTarget(VulkanContext* context, VkRenderPass renderPass, VkExtent2D extent, VkFormat colorFormat,
                         VkFormat depthFormat, SampledTarget* target) {
    createAttachmentImage(context, extent, colorFormat,
                          VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, VK_IMAGE_ASPECT_COLOR_BIT,
                          &target->colorImage, &target->colorMemory, &target->colorView);
    VkImageAspectFlags depthAspect = VK_IMAGE_ASPECT_DEPTH_BIT;
    // A combined format such as D24_UNORM_S8_UINT gets both aspects. D32_SFLOAT gets depth alone,
    // since a view may not name an aspect its format lacks.
    if (formatHasStencil(depthFormat)) {
        depthAspect |= VK_IMAGE_ASPECT_STENCIL_BIT;
    }
    createAttachmentImage(context, extent, depthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, depthAspect,
                          &target->depthImage, &target->depthMemory, &target->depthView);

    // The position here is the attachment index, so the render pass must declare colour as 0 and
    // depth as 1.
    const VkImageView views[] = {target->colorView, target->depthView};
    VkFramebufferCreateInfo info = initializers::framebufferCreateInfo();
    info.renderPass = renderPass;
    info.attachmentCount = 2;
    info.pAttachments = views;
    info.width = extent.width;
    info.height = extent.height;
    info.layers = 1;
    VORN_REQUIRE_VK(vkCreateFramebuffer(context->device, &info, nullptr, &target->framebuffer), kUnit);
}

// Nothing here waits, so the device must have finished with the target. The framebuffer goes first
// because it refers to both views. The reset at the end leaves null handles, so a repeated call
// destroys nothing.
void destroySampledTarget(VkDevice device, SampledTarget* target) {
    vkDestroyFramebuffer(device, target->framebuffer, nullptr);
    vkDestroyImageView(device, target->colorView, nullptr);
    vkDestroyImage(device, target->colorImage, nullptr);
    vkFreeMemory(device, target->colorMemory, nullptr);
    vkDestroyImageView(device, target->depthView, nullptr);
    vkDestroyImage(device, target->depthImage, nullptr);
    vkFreeMemory(device, target->depthMemory, nullptr);
    *target = SampledTarget{};
}
