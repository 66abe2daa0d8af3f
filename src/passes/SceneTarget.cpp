/*
 * Builds an offscreen target with the pipelines that stretch it over another pass, or nothing at
 * all when the context's scene is not scaled. Building runs in a fixed order, as the descriptor
 * set names the target's colour view. In a frame, begin opens the scene's pass, the caller draws
 * and ends it, and drawEnlarged then samples the result inside the framework's pass. Both methods
 * share the extent: one clears all of it, the other measures against it how much the frame used.
 * One release serves the destructor and a constructor that fails halfway.
 */
#include "passes/SceneTarget.h"

#include "Utils.h"
#include "passes/Bloom.h"
#include "passes/UsedShare.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/SampledTarget.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <vector>

namespace {

const char* const kUnit = "SceneTarget";
const char* const kVertexShader = "assets/shader/scene_upscale_vert.spv";
const char* const kFragmentShader = "assets/shader/scene_upscale_frag.spv";

/// The enlargement's push constant: the used shares of the scene's target and of the glow's.
struct EnlargementShares {
    // The struct is pushed byte for byte, so the order and layout of its members must match the
    // vertex shader's push block.
    UsedShare scene;
    UsedShare glow;
};

}  // namespace

SceneTarget::SceneTarget(VulkanContext* context, const Bloom& bloom) : context(context), bloom(&bloom) {
    // Returning here leaves every handle null, which is how active() comes to answer false.
    if (!context->sceneScaled()) {
        return;
    }
    try {
        build();
    } catch (...) {
        // The destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::build() {
    // The largest extent, so a frame drawn at a smaller one fits in the same images and needs no
    // rebuild.
    extent = context->maxSceneExtent();
    createTarget();
    createPipeline();
}

void SceneTarget::createTarget() {
    // The emission view belongs to the bloom object, so the framebuffer made here depends on an
    // image this class does not own.
    createSampledTarget(context, context->sceneRenderPass(), extent, context->colorFormat(),
                        VulkanContext::depthFormat, &target, bloom->sceneEmissionView());
}

void SceneTarget::createPipeline() {
    VkSamplerCreateInfo samplerInfo = initializers::samplerCreateInfo();
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    // Filtering past the image's border repeats the edge texel instead of blending in the opposite
    // side.
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.maxLod = 0.0f;
    VORN_REQUIRE_VK(vkCreateSampler(context->device, &samplerInfo, nullptr, &sampler), kUnit);

    const std::vector<VkDescriptorSetLayoutBinding> bindings = {
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                                 VK_SHADER_STAGE_FRAGMENT_BIT, 0),
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                                 VK_SHADER_STAGE_FRAGMENT_BIT, 1)};
    const VkDescriptorSetLayoutCreateInfo setLayoutInfo = initializers::descriptorSetLayoutCreateInfo(bindings);
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(context->device, &setLayoutInfo, nullptr, &setLayout), kUnit);
    VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&setLayout);
    // The stage and size must stay the same as in the vkCmdPushConstants call of drawEnlarged.
    const VkPushConstantRange shares{VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(EnlargementShares)};
    layoutInfo.pushConstantRangeCount = 1;
    layoutInfo.pPushConstantRanges = &shares;
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &pipelineLayout), kUnit);

    // The glow's first target is bound even where only the scene is enlarged: then unread.
    set = allocateDescriptorSet(context->device, context->descriptorPool, setLayout);
    const VkDescriptorImageInfo images[] = {
        {sampler, target.color.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL},
        {sampler, bloom->glowView(), VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL}};
    const VkWriteDescriptorSet writes[] = {
        initializers::writeDescriptorSet(set, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 0, &images[0]),
        initializers::writeDescriptorSet(set, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, &images[1])};
    vkUpdateDescriptorSets(context->device, 2, writes, 0, nullptr);

    ShaderStages stages(context);
    stages.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    stages.add(kFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);
    // The specialization info holds the address of this variable, not its value, so it must live
    // until the last pipeline is created. The first creation reads false; changing it to true
    // further down makes the second pipeline from the same stages.
    VkBool32 addGlow = VK_FALSE;
    const std::vector<VkSpecializationMapEntry> entries = {
        initializers::specializationMapEntry(0, 0, sizeof(addGlow))};
    const VkSpecializationInfo specialization = initializers::specializationInfo(entries, sizeof(addGlow), &addGlow);
    // Index 1 is the fragment stage because it was added second; swapping the two add calls would
    // specialize the vertex shader instead.
    stages.stages[1].pSpecializationInfo = &specialization;
    GraphicsPipelineState state;
    // Every pixel is written; nothing is drawn before it in the pass.
    state.depthStencil.depthTestEnable = VK_FALSE;
    state.depthStencil.depthWriteEnable = VK_FALSE;
    VORN_REQUIRE_VK(state.create(context->device, VK_NULL_HANDLE, pipelineLayout, vornGetRenderPass(), stages.stages,
                               &pipeline),
                  kUnit);
    // Without emission in the scene's pass glowPipeline stays null, and drawEnlarged tests for
    // that.
    if (bloom->emissionInScenePass()) {
        addGlow = VK_TRUE;
        VORN_REQUIRE_VK(state.create(context->device, VK_NULL_HANDLE, pipelineLayout, vornGetRenderPass(),
                                   stages.stages, &glowPipeline),
                      kUnit);
    }
}

void SceneTarget::begin(VkCommandBuffer commandBuffer, const VkClearValue clearValues[2]) const {
    // In attachment order: colour, depth, then the emission, black where nothing glows.
    VkClearValue clears[3] = {clearValues[0], clearValues[1], {}};
    clears[2].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    beginInfo.renderPass = context->sceneRenderPass();
    beginInfo.framebuffer = target.framebuffer;
    beginInfo.renderArea = {{0, 0}, extent};
    // The count follows the attachments of the scene's render pass; the third value is passed on
    // only where the emission is attached.
    beginInfo.clearValueCount = bloom->emissionInScenePass() ? 3 : 2;
    beginInfo.pClearValues = clears;
    vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
}

void SceneTarget::drawEnlarged(VkCommandBuffer commandBuffer, const SceneFrame& scene, bool withGlow) const {
    const bool glow = withGlow && glowPipeline != VK_NULL_HANDLE;
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, glow ? glowPipeline : pipeline);
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelineLayout, 0, 1, &set, 0, nullptr);
    // A scene of 960 x 540 in a target of 1920 x 1080 covers the corner half as wide and half as
    // high, and only that corner may be stretched over the viewport.
    const EnlargementShares shares{usedShareOf(scene.extent, extent), bloom->usedShare(scene)};
    vkCmdPushConstants(commandBuffer, pipelineLayout, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(shares), &shares);
    // No vertex buffer is bound: the vertex shader has to derive the three corners from the vertex
    // index.
    vkCmdDraw(commandBuffer, 3, 1, 0, 0);
}

// May run on a half-built object: Vulkan's destroy calls ignore null handles, so whatever was not
// reached is skipped.
void SceneTarget::release() {
    const VkDevice device = context->device;
    // Asks the same question as the constructor, so the answer must not change during this
    // object's life.
    if (!context->sceneScaled()) {
        return;  // nothing was built
    }
    vkDeviceWaitIdle(device);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipeline(device, glowPipeline, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    // Still null when the build failed before the set was allocated.
    if (set != VK_NULL_HANDLE) {
        freeDescriptorSets(device, context->descriptorPool, 1, &set);
    }
    vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
    vkDestroySampler(device, sampler, nullptr);
    destroySampledTarget(device, &target);
}
