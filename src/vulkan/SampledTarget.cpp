#include "vulkan/SampledTarget.h"

#include "Utils.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanFormats.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

namespace {

const char* const kUnit = "SampledTarget";

/// A 2-D image of one level and layer with `usage`, bound to its own device-local memory, and a
/// view of `aspect`.
void createAttachmentImage(VulkanContext* context, VkExtent2D extent, VkFormat format, VkImageUsageFlags usage,
                           VkImageAspectFlags aspect, VkImage* image, VkDeviceMemory* memory, VkImageView* view) {
    VkImageCreateInfo imageInfo = initializers::imageCreateInfo();
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = format;
    imageInfo.extent = {extent.width, extent.height, 1};
    imageInfo.mipLevels = 1;
    imageInfo.arrayLayers = 1;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = usage;
    VORN_REQUIRE_VK(vkCreateImage(context->device, &imageInfo, nullptr, image), kUnit);

    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(context->device, *image, &requirements);
    VkMemoryAllocateInfo allocateInfo = initializers::memoryAllocateInfo();
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex =
        context->getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    VORN_REQUIRE_VK(vkAllocateMemory(context->device, &allocateInfo, nullptr, memory), kUnit);
    VORN_REQUIRE_VK(vkBindImageMemory(context->device, *image, *memory, 0), kUnit);

    VkImageViewCreateInfo viewInfo = initializers::imageViewCreateInfo();
    viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
    viewInfo.format = format;
    viewInfo.subresourceRange = {aspect, 0, 1, 0, 1};
    viewInfo.image = *image;
    VORN_REQUIRE_VK(vkCreateImageView(context->device, &viewInfo, nullptr, view), kUnit);
}

}  // namespace

void createSampledTarget(VulkanContext* context, VkRenderPass renderPass, VkExtent2D extent, VkFormat colorFormat,
                         VkFormat depthFormat, SampledTarget* target) {
    createAttachmentImage(context, extent, colorFormat,
                          VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, VK_IMAGE_ASPECT_COLOR_BIT,
                          &target->colorImage, &target->colorMemory, &target->colorView);
    VkImageAspectFlags depthAspect = VK_IMAGE_ASPECT_DEPTH_BIT;
    if (formatHasStencil(depthFormat)) {
        depthAspect |= VK_IMAGE_ASPECT_STENCIL_BIT;
    }
    createAttachmentImage(context, extent, depthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, depthAspect,
                          &target->depthImage, &target->depthMemory, &target->depthView);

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
