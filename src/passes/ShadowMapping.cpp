#include "passes/ShadowMapping.h"

#include "Utils.h"
#include "passes/ShadowSampler.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanFormats.h"
#include "vulkan/VulkanInitializers.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {
const char* const kUnit = "ShadowMapping";
const char* const kVertexShader = "assets/shader/shadowmapping_offscreen_vert.spv";
}  // namespace

ShadowMapping::ShadowMapping(VulkanContext* context, uint32_t mapSize) : context(context), mapSize(mapSize) {
    std::cout << "ENGINE: Creating Shadow mapping pipeline objects" << std::endl;
    try {
        build();
    } catch (...) {
        // A missing shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

void ShadowMapping::build() {
    offscreenPass.width = static_cast<int32_t>(mapSize);
    offscreenPass.height = static_cast<int32_t>(mapSize);
    createOffscreenTarget();

    context->createBuffer(VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT,
                          VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                          &lightUniformBuffer, sizeof(glm::mat4));
    lightUniformBuffer.map();

    const VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&context->entitySetLayout);
    VORN_CHECK_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &shadowPipelineLayout), kUnit);
    createPipeline();

    shadowMapDescriptor.sampler = offscreenPass.depthSampler;
    shadowMapDescriptor.imageView = offscreenPass.depth.view;
    shadowMapDescriptor.imageLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL;
}

void ShadowMapping::createOffscreenTarget() {
    const VkDevice device = context->device;
    VkImageCreateInfo imageInfo = initializers::imageCreateInfo();
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = depthFormat;
    imageInfo.extent = {mapSize, mapSize, 1};
    imageInfo.mipLevels = 1;
    imageInfo.arrayLayers = 1;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    VORN_CHECK_VK(vkCreateImage(device, &imageInfo, nullptr, &offscreenPass.depth.image), kUnit);

    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(device, offscreenPass.depth.image, &requirements);
    VkMemoryAllocateInfo allocateInfo = initializers::memoryAllocateInfo();
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex =
        context->getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    VORN_CHECK_VK(vkAllocateMemory(device, &allocateInfo, nullptr, &offscreenPass.depth.memory), kUnit);
    VORN_CHECK_VK(vkBindImageMemory(device, offscreenPass.depth.image, offscreenPass.depth.memory, 0), kUnit);

    VkImageViewCreateInfo viewInfo = initializers::imageViewCreateInfo();
    viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
    viewInfo.format = depthFormat;
    viewInfo.subresourceRange = {VK_IMAGE_ASPECT_DEPTH_BIT, 0, 1, 0, 1};
    viewInfo.image = offscreenPass.depth.image;
    VORN_CHECK_VK(vkCreateImageView(device, &viewInfo, nullptr, &offscreenPass.depth.view), kUnit);

    const bool filterable = formatIsFilterable(context->physicalDevice, depthFormat, VK_IMAGE_TILING_OPTIMAL);
    const VkSamplerCreateInfo samplerInfo = shadowSamplerCreateInfo(chooseShadowMapFiltering(mapFilter, filterable));
    VORN_CHECK_VK(vkCreateSampler(device, &samplerInfo, nullptr, &offscreenPass.depthSampler), kUnit);

    createRenderPass();

    VkFramebufferCreateInfo framebufferInfo = initializers::framebufferCreateInfo();
    framebufferInfo.renderPass = offscreenPass.renderPass;
    framebufferInfo.attachmentCount = 1;
    framebufferInfo.pAttachments = &offscreenPass.depth.view;
    framebufferInfo.width = mapSize;
    framebufferInfo.height = mapSize;
    framebufferInfo.layers = 1;
    VORN_CHECK_VK(vkCreateFramebuffer(device, &framebufferInfo, nullptr, &offscreenPass.frameBuffer), kUnit);
}

void ShadowMapping::createRenderPass() {
    VkAttachmentDescription attachment{};
    attachment.format = depthFormat;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // Left ready for sampling: the main pass reads it in this layout.
    attachment.finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL;

    const VkAttachmentReference depthReference{0, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 0;
    subpass.pDepthStencilAttachment = &depthReference;

    // The previous frame's reads finish before the clear; this frame's reads wait for the writes.
    // Over the whole image, not by region: the main pass samples the map at texels far from the
    // pixel it shades, which a tiled GPU may not have written yet within the same region.
    VkSubpassDependency dependencies[2]{};
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    dependencies[0].srcStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
    dependencies[0].dstStageMask = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT;
    dependencies[0].srcAccessMask = VK_ACCESS_SHADER_READ_BIT;
    dependencies[0].dstAccessMask = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependencies[1].srcSubpass = 0;
    dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[1].srcStageMask = VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    dependencies[1].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
    dependencies[1].srcAccessMask = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    // Only the entity fragment shader (the tessellated ship's too) samples the map.
    dependencies[1].dstAccessMask = VK_ACCESS_SHADER_READ_BIT;

    VkRenderPassCreateInfo renderPassInfo = initializers::renderPassCreateInfo();
    renderPassInfo.attachmentCount = 1;
    renderPassInfo.pAttachments = &attachment;
    renderPassInfo.subpassCount = 1;
    renderPassInfo.pSubpasses = &subpass;
    renderPassInfo.dependencyCount = 2;
    renderPassInfo.pDependencies = dependencies;
    VORN_CHECK_VK(vkCreateRenderPass(context->device, &renderPassInfo, nullptr, &offscreenPass.renderPass), kUnit);
}

void ShadowMapping::createPipeline() {
    VkPipelineCacheCreateInfo cacheInfo{};
    cacheInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    VORN_CHECK_VK(vkCreatePipelineCache(context->device, &cacheInfo, nullptr, &pipelineCache), kUnit);

    ShaderStages shaderStages(context);
    shaderStages.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);

    GraphicsPipelineState state;
    state.vertexBindings = {
        {0, 12, VK_VERTEX_INPUT_RATE_VERTEX}, {1, 12, VK_VERTEX_INPUT_RATE_VERTEX}, {2, 8, VK_VERTEX_INPUT_RATE_VERTEX}};
    state.vertexAttributes = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0},
                              {1, 1, VK_FORMAT_R32G32B32_SFLOAT, 0},
                              {2, 2, VK_FORMAT_R32G32_SFLOAT, 0}};
    // The light's clip space is not flipped in y, so faces turned towards the light wind clockwise
    // on the map: culling "front" faces keeps exactly those, and one-sided geometry casts shadows.
    state.rasterization.cullMode = VK_CULL_MODE_FRONT_BIT;
    state.rasterization.depthBiasEnable = VK_TRUE;
    state.blendAttachments.clear();  // depth only
    state.dynamicStates.push_back(VK_DYNAMIC_STATE_DEPTH_BIAS);
    VORN_CHECK_VK(state.create(context->device, pipelineCache, shadowPipelineLayout, offscreenPass.renderPass,
                               shaderStages.stages, &shadowPipeline),
                  kUnit);
}

void ShadowMapping::updateLight(glm::vec3 lightDirection, glm::vec3 focus) {
    lightMatrix = shadowLightMatrix(lightDirection, focus, lightFrustum);
    std::memcpy(lightUniformBuffer.mapped, &lightMatrix, sizeof(lightMatrix));
}

ShadowMapping::~ShadowMapping() {
    std::cout << "ENGINE: Destroying Shadow mapping pipeline objects" << std::endl;
    release();
}

void ShadowMapping::release() {
    const VkDevice device = context->device;
    vkDeviceWaitIdle(device);
    vkDestroySampler(device, offscreenPass.depthSampler, nullptr);
    vkDestroyImageView(device, offscreenPass.depth.view, nullptr);
    vkDestroyImage(device, offscreenPass.depth.image, nullptr);
    vkFreeMemory(device, offscreenPass.depth.memory, nullptr);
    vkDestroyFramebuffer(device, offscreenPass.frameBuffer, nullptr);
    vkDestroyRenderPass(device, offscreenPass.renderPass, nullptr);
    vkDestroyPipeline(device, shadowPipeline, nullptr);
    vkDestroyPipelineLayout(device, shadowPipelineLayout, nullptr);
    vkDestroyPipelineCache(device, pipelineCache, nullptr);
    lightUniformBuffer.unmap();
    lightUniformBuffer.destroy();
}
