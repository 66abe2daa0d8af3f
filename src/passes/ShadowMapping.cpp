#include "passes/ShadowMapping.h"

#include "Utils.h"
#include "passes/ShadowSampler.h"
#include "vulkan/DeviceImage.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/ViewportAndScissor.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanFormats.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

namespace {
const char* const kUnit = "ShadowMapping";
const char* const kVertexShader = "assets/shader/shadowmapping_offscreen_vert.spv";
}  // namespace

namespace {

uint32_t largestMapWidth(const VulkanContext& context) {
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(context.physicalDevice, &properties);
    return std::min(properties.limits.maxImageDimension2D, properties.limits.maxFramebufferWidth);
}

ShadowLightFrustum frustumOfMap(uint32_t width, uint32_t height) {
    ShadowLightFrustum frustum;
    frustum.aspect = static_cast<float>(width) / static_cast<float>(height);
    return frustum;
}

}  // namespace

ShadowMapping::ShadowMapping(VulkanContext* context, uint32_t mapSize)
    : context(context),
      mapSize(mapSize),
      mapWidth(shadowMapWidth(mapSize, largestMapWidth(*context))),
      lightFrustum(frustumOfMap(mapWidth, mapSize)),
      anchor(lightFrustum, static_cast<float>(mapSize)) {
    std::cout << "ENGINE: Creating Shadow mapping pipeline objects" << std::endl;
    try {
        build();
    } catch (...) {
        // A missing shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
    // Width x height in texels, as made: the height asked for, the width as far as the device allows.
    std::cout << "ENGINE: shadow map " << mapWidth << " x " << mapSize << std::endl;
}

void ShadowMapping::build() {
    offscreenPass.width = static_cast<int32_t>(mapWidth);
    offscreenPass.height = static_cast<int32_t>(mapSize);
    createOffscreenTarget();

    context->createBuffer(VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                          VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                          &lightUniformBuffer, sizeof(glm::mat4));
    lightUniformBuffer.map();

    const VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&context->entitySetLayout);
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &shadowPipelineLayout), kUnit);
    createPipeline();

    shadowMapDescriptor.sampler = offscreenPass.depthSampler;
    shadowMapDescriptor.imageView = offscreenPass.depth.view;
    shadowMapDescriptor.imageLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL;
    comparedShadowMapDescriptor = shadowMapDescriptor;
    if (context->shading.hardwareShadowCompare) {
        const VkSamplerCreateInfo comparing = comparingShadowSamplerCreateInfo();
        VORN_REQUIRE_VK(vkCreateSampler(context->device, &comparing, nullptr, &offscreenPass.comparingSampler), kUnit);
        comparedShadowMapDescriptor.sampler = offscreenPass.comparingSampler;
    }
}

void ShadowMapping::createOffscreenTarget() {
    // The map is also copied into from the still casters' kept depth, which is copied from.
    offscreenPass.depth = createDepthAttachment(VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT |
                                                VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT);
    stillCasters.depth =
        createDepthAttachment(VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT);

    const bool filterable = formatIsFilterable(context->physicalDevice, depthFormat, VK_IMAGE_TILING_OPTIMAL);
    const VkSamplerCreateInfo samplerInfo = shadowSamplerCreateInfo(chooseShadowMapFiltering(mapFilter, filterable));
    VORN_REQUIRE_VK(vkCreateSampler(context->device, &samplerInfo, nullptr, &offscreenPass.depthSampler), kUnit);

    createRenderPasses();
    // One framebuffer serves every render pass on the same image: they differ only in their
    // load operations and layouts.
    offscreenPass.frameBuffer = createFramebuffer(offscreenPass.renderPass, offscreenPass.depth.view);
    stillCasters.frameBuffer = createFramebuffer(stillCasters.keepRenderPass, stillCasters.depth.view);
}

DeviceImage ShadowMapping::createDepthAttachment(VkImageUsageFlags usage) {
    DeviceImageDescription description;
    description.format = depthFormat;
    description.extent = {mapWidth, mapSize};
    description.usage = usage;
    description.aspect = VK_IMAGE_ASPECT_DEPTH_BIT;
    return createDeviceImage(context, description);
}

VkFramebuffer ShadowMapping::createFramebuffer(VkRenderPass renderPass, VkImageView view) {
    VkFramebufferCreateInfo framebufferInfo = initializers::framebufferCreateInfo();
    framebufferInfo.renderPass = renderPass;
    framebufferInfo.attachmentCount = 1;
    framebufferInfo.pAttachments = &view;
    framebufferInfo.width = mapWidth;
    framebufferInfo.height = mapSize;
    framebufferInfo.layers = 1;
    VkFramebuffer frameBuffer = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateFramebuffer(context->device, &framebufferInfo, nullptr, &frameBuffer), kUnit);
    return frameBuffer;
}

namespace {

/// One depth attachment, its depth stored at the end; the caller fills in the rest.
VkAttachmentDescription depthAttachment(VkFormat format) {
    VkAttachmentDescription attachment{};
    attachment.format = format;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachment.finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL;
    return attachment;
}

/// The dependencies of every shadow render pass. They must be identical for the passes to share
/// the pipeline and the framebuffers, so they name every user of the map and of the kept depth:
/// earlier sampling (the main pass) and copies are done before the depth tests write, and the
/// depth is written before the main pass samples it or a copy reads it. Over the whole image, not
/// by region: the main pass samples the map at texels far from the pixel it shades, which a tiled
/// GPU may not have written yet within the same region. Only the entity fragment shader (the
/// tessellated ship's too) samples the map.
struct ShadowPassDependencies {
    VkSubpassDependency entering{};
    VkSubpassDependency leaving{};

    ShadowPassDependencies() {
        entering.srcSubpass = VK_SUBPASS_EXTERNAL;
        entering.dstSubpass = 0;
        entering.srcStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
        entering.dstStageMask = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
        entering.srcAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
        entering.dstAccessMask =
            VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        leaving.srcSubpass = 0;
        leaving.dstSubpass = VK_SUBPASS_EXTERNAL;
        leaving.srcStageMask = VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
        leaving.dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
        leaving.srcAccessMask = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        leaving.dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_TRANSFER_READ_BIT;
    }
};

VkRenderPass createDepthRenderPass(VkDevice device, const VkAttachmentDescription& attachment) {
    const VkAttachmentReference depthReference{0, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 0;
    subpass.pDepthStencilAttachment = &depthReference;
    const ShadowPassDependencies shared;
    const VkSubpassDependency dependencies[2] = {shared.entering, shared.leaving};
    VkRenderPassCreateInfo renderPassInfo = initializers::renderPassCreateInfo();
    renderPassInfo.attachmentCount = 1;
    renderPassInfo.pAttachments = &attachment;
    renderPassInfo.subpassCount = 1;
    renderPassInfo.pSubpasses = &subpass;
    renderPassInfo.dependencyCount = 2;
    renderPassInfo.pDependencies = dependencies;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateRenderPass(device, &renderPassInfo, nullptr, &renderPass), kUnit);
    return renderPass;
}

}  // namespace

void ShadowMapping::createRenderPasses() {
    const VkDevice device = context->device;
    // The whole map drawn at once, left ready for sampling: the main pass reads it in that layout.
    offscreenPass.renderPass = createDepthRenderPass(device, depthAttachment(depthFormat));

    // The still casters' depth, left to be copied.
    VkAttachmentDescription kept = depthAttachment(depthFormat);
    kept.finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    stillCasters.keepRenderPass = createDepthRenderPass(device, kept);

    // The moving casters over the copy on the map.
    VkAttachmentDescription overCopy = depthAttachment(depthFormat);
    overCopy.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
    overCopy.initialLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    stillCasters.loadRenderPass = createDepthRenderPass(device, overCopy);
}

void ShadowMapping::createPipeline() {
    VkPipelineCacheCreateInfo cacheInfo{};
    cacheInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    VORN_REQUIRE_VK(vkCreatePipelineCache(context->device, &cacheInfo, nullptr, &pipelineCache), kUnit);

    ShaderStages shaderStages(context);
    shaderStages.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);

    GraphicsPipelineState state;
    state.vertexBindings = meshVertexBindings();
    state.vertexAttributes = meshVertexAttributes();
    // The light's clip space is not flipped in y, so faces turned towards the light wind clockwise
    // on the map: culling "front" faces keeps exactly those, and one-sided geometry casts shadows.
    state.rasterization.cullMode = VK_CULL_MODE_FRONT_BIT;
    state.rasterization.depthBiasEnable = VK_TRUE;
    state.blendAttachments.clear();  // depth only
    state.dynamicStates.push_back(VK_DYNAMIC_STATE_DEPTH_BIAS);
    VORN_REQUIRE_VK(state.create(context->device, pipelineCache, shadowPipelineLayout, offscreenPass.renderPass,
                               shaderStages.stages, &shadowPipeline),
                  kUnit);
}

void ShadowMapping::updateLight(glm::vec3 lightDirection, glm::vec3 focus) {
    // The same anchor gives the very same matrix, which is what lets the kept depth be used.
    lightFocus = anchor.follow(lightDirection, focus);
    lightMatrix = shadowLightMatrix(lightDirection, lightFocus, lightFrustum);
    context->writeUniforms(lightUniformBuffer, &lightMatrix, sizeof(lightMatrix));
}

ShadowPassPlan ShadowMapping::recordPass(VkCommandBuffer commandBuffer, uint64_t sceneGeneration,
                                         const std::function<void(ShadowCasters)>& drawCasters) {
    const ShadowPassPlan plan = stillCasters.plans.plan({lightMatrix, sceneGeneration});
    auto drawPass = [&](VkRenderPass renderPass, VkFramebuffer frameBuffer, ShadowCasters casters) {
        beginPass(commandBuffer, renderPass, frameBuffer);
        drawCasters(casters);
        vkCmdEndRenderPass(commandBuffer);
    };
    if (plan == ShadowPassPlan::DrawAll) {
        drawPass(offscreenPass.renderPass, offscreenPass.frameBuffer, ShadowCasters::All);
        return plan;
    }
    if (plan == ShadowPassPlan::KeepStillThenCopy) {
        drawPass(stillCasters.keepRenderPass, stillCasters.frameBuffer, ShadowCasters::Still);
    }
    copyKeptDepthIntoMap(commandBuffer);
    drawPass(stillCasters.loadRenderPass, offscreenPass.frameBuffer, ShadowCasters::Moving);
    return plan;
}

void ShadowMapping::beginPass(VkCommandBuffer commandBuffer, VkRenderPass renderPass, VkFramebuffer frameBuffer) {
    VkClearValue clear{};
    clear.depthStencil = {1.0f, 0};
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    beginInfo.renderPass = renderPass;
    beginInfo.framebuffer = frameBuffer;
    beginInfo.renderArea = {{0, 0}, {mapWidth, mapSize}};
    beginInfo.clearValueCount = 1;
    beginInfo.pClearValues = &clear;
    vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    setViewportAndScissor(commandBuffer, {mapWidth, mapSize});
    vkCmdSetDepthBias(commandBuffer, depthBiasConstant, 0.0f, depthBiasSlope);
}

void ShadowMapping::copyKeptDepthIntoMap(VkCommandBuffer commandBuffer) {
    // The previous frame's reads of the map finish before the copy overwrites all of it.
    setImageLayout(commandBuffer, offscreenPass.depth.image, VK_IMAGE_ASPECT_DEPTH_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                   VK_PIPELINE_STAGE_TRANSFER_BIT);
    VkImageCopy region{};
    region.srcSubresource = {VK_IMAGE_ASPECT_DEPTH_BIT, 0, 0, 1};
    region.dstSubresource = region.srcSubresource;
    region.extent = {mapWidth, mapSize, 1};
    vkCmdCopyImage(commandBuffer, stillCasters.depth.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                   offscreenPass.depth.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
}

ShadowMapping::~ShadowMapping() {
    std::cout << "ENGINE: Destroying Shadow mapping pipeline objects" << std::endl;
    release();
}

void ShadowMapping::release() {
    const VkDevice device = context->device;
    vkDeviceWaitIdle(device);
    vkDestroySampler(device, offscreenPass.depthSampler, nullptr);
    vkDestroySampler(device, offscreenPass.comparingSampler, nullptr);
    destroyDeviceImage(device, offscreenPass.depth);
    vkDestroyFramebuffer(device, offscreenPass.frameBuffer, nullptr);
    vkDestroyRenderPass(device, offscreenPass.renderPass, nullptr);
    vkDestroyFramebuffer(device, stillCasters.frameBuffer, nullptr);
    vkDestroyRenderPass(device, stillCasters.keepRenderPass, nullptr);
    vkDestroyRenderPass(device, stillCasters.loadRenderPass, nullptr);
    destroyDeviceImage(device, stillCasters.depth);
    vkDestroyPipeline(device, shadowPipeline, nullptr);
    vkDestroyPipelineLayout(device, shadowPipelineLayout, nullptr);
    vkDestroyPipelineCache(device, pipelineCache, nullptr);
    lightUniformBuffer.unmap();
    lightUniformBuffer.destroy();
}
