/*
 * Draws a lookup table once, in the constructor, and keeps the resulting image for later sampling.
 * The image in `map` is made first, because the framebuffer is built on its view. The render pass,
 * framebuffer, set layout, pool and pipeline for the single draw live in `scratch` and go when the
 * constructor ends, while `map` stays until the destructor. The commands refer to those scratch
 * objects, so the flush has to come before the end of that scope.
 */
#include "passes/BrdfLut.h"

#include "Utils.h"
#include "passes/GeneratedMapFormat.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/ViewportAndScissor.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

#include <iostream>

namespace {

const char* const kUnit = "CubeMaps";
// Sizes the image, the framebuffer, the render area and the viewport alike; these have to agree,
// or part of the table would stay undrawn.
constexpr uint32_t kExtent = 512;

}  // namespace

BrdfLut::BrdfLut(VulkanContext* context) : context(context) {
    std::cout << "ENGINE: Creating BRDF 2D LUT object" << std::endl;
    const auto start = GenerationClock::now();
    const VkDevice device = context->device;

    GeneratedMapDescription description;
    description.extent = kExtent;
    // A software rasteriser reads two-channel half floats texel by texel on a slow path; four
    // channels hold the same two values and take its fast one.
    description.format = generatedMapFormat(
        context->physicalDevice, context->cpuDevice ? VK_FORMAT_R16G16B16A16_SFLOAT : VK_FORMAT_R16G16_SFLOAT);
    description.mipLevels = 1;
    description.cube = false;
    description.usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    description.maxLod = 1.0f;
    map.emplace(context, description);

    // Everything made for the one draw goes at the end of the scope, also when a step fails.
    GenerationScratch scratch(device);
    // The pass leaves the image in the shader-read-only layout, so no barrier follows the draw. It
    // takes the format chosen above, since a render pass and the view in its framebuffer must have
    // the same one.
    scratch.renderPass =
        createGenerationRenderPass(device, description.format, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    const VkRenderPass renderPass = scratch.renderPass;
    VkFramebufferCreateInfo framebufferInfo = initializers::framebufferCreateInfo();
    framebufferInfo.renderPass = renderPass;
    framebufferInfo.attachmentCount = 1;
    framebufferInfo.pAttachments = &map->image.view;
    framebufferInfo.width = kExtent;
    framebufferInfo.height = kExtent;
    framebufferInfo.layers = 1;
    VORN_REQUIRE_VK(vkCreateFramebuffer(device, &framebufferInfo, nullptr, &scratch.framebuffer), kUnit);
    const VkFramebuffer framebuffer = scratch.framebuffer;

    // The table needs no inputs; the empty set layout keeps the layout shaped like the others'.
    const std::vector<VkDescriptorSetLayoutBinding> noBindings;
    const VkDescriptorSetLayoutCreateInfo setLayoutInfo = initializers::descriptorSetLayoutCreateInfo(noBindings);
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(device, &setLayoutInfo, nullptr, &scratch.setLayout), kUnit);
    const VkDescriptorPoolSize poolSize{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1};
    VkDescriptorPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    poolInfo.poolSizeCount = 1;
    poolInfo.pPoolSizes = &poolSize;
    poolInfo.maxSets = 2;
    VORN_REQUIRE_VK(vkCreateDescriptorPool(device, &poolInfo, nullptr, &scratch.pool), kUnit);
    const VkDescriptorSetAllocateInfo allocateInfo =
        initializers::descriptorSetAllocateInfo(scratch.pool, &scratch.setLayout, 1);
    VkDescriptorSet set = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkAllocateDescriptorSets(device, &allocateInfo, &set), kUnit);

    const VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&scratch.setLayout, 1);
    VORN_REQUIRE_VK(vkCreatePipelineLayout(device, &layoutInfo, nullptr, &scratch.pipelineLayout), kUnit);
    scratch.cache = createPipelineCache(device);

    // No vertex bindings are given here and no vertex buffer is bound below, so the vertex shader
    // has to derive its positions from the vertex index.
    GenerationPipelineDescription pipelineDescription;
    pipelineDescription.renderPass = renderPass;
    pipelineDescription.layout = scratch.pipelineLayout;
    pipelineDescription.cache = scratch.cache;
    pipelineDescription.vertexShader = "assets/shader/brd_2d_flut_vert.spv";
    pipelineDescription.fragmentShader = "assets/shader/brd_2d_flut_frag.spv";
    scratch.pipeline = createGenerationPipeline(context, pipelineDescription);

    VkClearValue clearValue{};
    clearValue.color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    beginInfo.renderPass = renderPass;
    beginInfo.framebuffer = framebuffer;
    beginInfo.renderArea = {{0, 0}, {kExtent, kExtent}};
    beginInfo.clearValueCount = 1;
    beginInfo.pClearValues = &clearValue;

    VkCommandBuffer commands = context->createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    vkCmdBeginRenderPass(commands, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    setViewportAndScissor(commands, {kExtent, kExtent});
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, scratch.pipeline);
    // One triangle of three vertices has to reach over the whole square: a texel it missed would
    // keep the clear colour (0, 0, 0, 1).
    vkCmdDraw(commands, 3, 1, 0, 0);
    vkCmdEndRenderPass(commands);
    // `scratch` is destroyed after this at the end of the scope, so the draw must have finished on
    // the device by then.
    context->flushCommandBuffer(commands, context->queue, context->commandPool, true);

    std::cout << "Generating BRDF LUT took " << millisecondsSince(start) << " ms" << std::endl;
}

// The wait comes before the reset because submitted frames may still sample the image. The context
// is used here, so it has to outlive this object.
BrdfLut::~BrdfLut() {
    std::cout << "ENGINE: destroying BRDF_2D_LUT object" << std::endl;
    vkDeviceWaitIdle(context->device);
    map.reset();
}
