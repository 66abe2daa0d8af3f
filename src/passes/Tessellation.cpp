/*
 * Builds the pipelines, uniform buffers and descriptor sets that draw a mesh as three-point
 * patches, and records the draws. The constructor runs build(), whose order matters: set layouts
 * come before the sets and the pipeline layout, and the cache and the optional compiled fragment
 * shader before the pipelines that read them. For a draw, updateUniforms fills the two mapped
 * buffers and recordDraw binds their set between the entity's and the shadow set. release() takes
 * everything down, from the destructor or after a failed build.
 */
#include "passes/Tessellation.h"

#include "Utils.h"
#include "assets/VulkanGeometry.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/EntityUniforms.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {

const char* const kUnit = "Tessellation";
const char* const kVertexShader = "assets/shader/base_for_tessellation_vert.spv";
const char* const kFragmentShader = "assets/shader/texture_frag.spv";
const char* const kEmissionFragmentShader = "assets/shader/texture_emission_frag.spv";
const char* const kPnControlShader = "assets/shader/pn_triangles_tesc.spv";
const char* const kPnEvaluationShader = "assets/shader/pn_triangles_tese.spv";
const char* const kPassthroughControlShader = "assets/shader/passthrough_tesc.spv";
const char* const kPassthroughEvaluationShader = "assets/shader/passthrough_tese.spv";

// The create info points into `bindings`, so the list has to live until the Vulkan call returns; a
// temporary in the caller's argument does.
VkDescriptorSetLayout createSetLayout(VkDevice device, const std::vector<VkDescriptorSetLayoutBinding>& bindings) {
    const VkDescriptorSetLayoutCreateInfo info = initializers::descriptorSetLayoutCreateInfo(bindings);
    VkDescriptorSetLayout layout = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(device, &info, nullptr, &layout), kUnit);
    return layout;
}

// Mapping needs host-visible memory. The buffer is mapped once here and stays so until release(),
// which lets updateUniforms write it without mapping again.
void createMappedUniformBuffer(VulkanContext* context, DeviceBuffer* buffer, VkDeviceSize size) {
    VORN_REQUIRE_VK(context->createBuffer(VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                        buffer, size),
                  kUnit);
    VORN_REQUIRE_VK(buffer->map(size, 0), kUnit);
}

}  // namespace

Tessellation::Tessellation(VulkanContext* context, const VkDescriptorBufferInfo& lightBuffer,
                           const VkDescriptorImageInfo& shadowMap)
    : context(context) {
    std::cout << "ENGINE: Creating Tessellation pipeline objects" << std::endl;
    try {
        build(lightBuffer, shadowMap);
    } catch (...) {
        // A missing shader: the destructor will not run, so what exists goes now.
        release();
        // Rethrown so that the caller sees the failure and gets no half-built object.
        throw;
    }
}

void Tessellation::build(const VkDescriptorBufferInfo& lightBuffer, const VkDescriptorImageInfo& shadowMap) {
    // Sized to the end of the last block member, not by sizeof, which may count padding;
    // updateUniforms copies the same length.
    createMappedUniformBuffer(context, &tessEvalBuffer, kTessEvalUniformsSize);
    createMappedUniformBuffer(context, &tessControlBuffer, sizeof(TessControlUniforms));

    createSetLayouts();
    // The context's pool must have room for this set (one uniform buffer, one combined image
    // sampler) and for the uniforms set below (two uniform buffers).
    shadowSet = allocateDescriptorSet(context->device, context->descriptorPool, shadowSetLayout);
    const VkWriteDescriptorSet shadowWrites[] = {
        initializers::writeDescriptorSet(shadowSet, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 0, &lightBuffer),
        initializers::writeDescriptorSet(shadowSet, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, &shadowMap)};
    vkUpdateDescriptorSets(context->device, 2, shadowWrites, 0, nullptr);

    // The position in this array is the set number in the shaders: 0 entity, 1 uniforms, 2 shadow.
    // recordDraw lists its sets in the same order, so a change here has to be made there too.
    const VkDescriptorSetLayout setLayouts[] = {context->entitySetLayout, uniformsSetLayout, shadowSetLayout};
    const VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(setLayouts, 3);
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &pipelineLayout), kUnit);

    pipelineCache = createPipelineCache(context->device);
    if (context->shading.any()) {
        // The entities' cheaper paths are chosen at start: the shader is compiled for them (and the
        // emission output where the scene's pass has it), as theirs is, once for every pipeline.
        compiledFragment = vornLoadShaderFromFile("texture.frag", VK_SHADER_STAGE_FRAGMENT_BIT,
                                                  context->entityFragmentPreamble());
    }
    createPipelines();

    uniformsSet = allocateDescriptorSet(context->device, context->descriptorPool, uniformsSetLayout);
    const VkWriteDescriptorSet uniformWrites[] = {
        initializers::writeDescriptorSet(uniformsSet, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 0,
                                         &tessControlBuffer.descriptor),
        initializers::writeDescriptorSet(uniformsSet, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1, &tessEvalBuffer.descriptor)};
    vkUpdateDescriptorSets(context->device, 2, uniformWrites, 0, nullptr);
}

// Binding numbers and stages must agree with the shaders and with the descriptor writes in
// build(): in the uniforms set 0 is the control block and 1 the evaluation block, in the shadow
// set 0 is the light buffer and 1 the map.
void Tessellation::createSetLayouts() {
    using initializers::descriptorSetLayoutBinding;
    uniformsSetLayout = createSetLayout(
        context->device,
        {descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT, 0),
         descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT, 1)});
    shadowSetLayout = createSetLayout(
        context->device,
        {descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
                                    VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0),
         descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT, 1)});
}

void Tessellation::createPipelines() {
    // The wireframe pair is made when first drawn with (F1); these load every shader file.
    pnTrianglesPipeline = createPipeline(false, false);
    passthroughPipeline = createPipeline(true, false);
}

// Makes one new pipeline and hands it to the caller, who must store it in one of the four members,
// since release() destroys pipelines through those. The two switches change the tessellation
// shaders and the polygon mode; the rest of the state is common.
VkPipeline Tessellation::createPipeline(bool passthrough, bool wireframe) const {
    GraphicsPipelineState state;
    state.vertexBindings = meshVertexBindings();
    state.vertexAttributes = meshVertexAttributes();
    // Vulkan requires the patch topology whenever tessellation stages are present. With three
    // control points a patch is one mesh triangle, so six indices make two patches.
    state.inputAssembly.topology = VK_PRIMITIVE_TOPOLOGY_PATCH_LIST;
    state.patchControlPoints = 3;
    state.rasterization.cullMode = VK_CULL_MODE_BACK_BIT;
    // Line mode needs the device's fillModeNonSolid feature.
    state.rasterization.polygonMode = wireframe ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
    // The entity shader's emission, as for every other entity.
    state.matchScenePass(*context, EmissionOutput::Written);

    ShaderStages stages(context);
    stages.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    // Without a compiled shader, the loaded file has to match the scene pass: the emission variant
    // where the pass has that output, the plain one otherwise.
    if (compiledFragment.module == VK_NULL_HANDLE) {
        stages.add(context->sceneWritesEmission() ? kEmissionFragmentShader : kFragmentShader,
                   VK_SHADER_STAGE_FRAGMENT_BIT);
    }
    stages.add(passthrough ? kPassthroughControlShader : kPnControlShader, VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT);
    stages.add(passthrough ? kPassthroughEvaluationShader : kPnEvaluationShader,
               VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT);
    // The compiled fragment stage is this object's (kept for the wireframe pair), not the list's:
    // it goes second, where the loaded one would be.
    std::vector<VkPipelineShaderStageCreateInfo> stageInfos = stages.stages;
    if (compiledFragment.module != VK_NULL_HANDLE) {
        // The list holds vertex, control, evaluation at this point and becomes vertex, fragment,
        // control, evaluation. The vertex stage added above makes position 1 valid.
        stageInfos.insert(stageInfos.begin() + 1, compiledFragment.stageCreateInfo);
    }
    VkPipeline pipeline = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(
        state.create(context->device, pipelineCache, pipelineLayout, context->sceneRenderPass(), stageInfos, &pipeline),
        kUnit);
    return pipeline;
}

// Reads `record` without changing it. There is a single pair of buffers, so each call replaces the
// former matrices and level. `tessAlpha` is not set here: the value already in the member is
// copied along, 1.0 by default.
void Tessellation::updateUniforms(EntityUniforms* record, uint8_t level) {
    tessControlUniforms.tessLevel = static_cast<float>(level);
    tessEvalUniforms.viewProjection = record->viewProjection;
    tessEvalUniforms.model = record->model;
    tessEvalUniforms.normalMatrix = record->normalMatrix;
    // Coherent memory: the copies reach the GPU without a flush.
    context->writeUniforms(tessEvalBuffer, &tessEvalUniforms, kTessEvalUniformsSize);
    context->writeUniforms(tessControlBuffer, &tessControlUniforms, sizeof(TessControlUniforms));
}

VkPipeline Tessellation::selectPipeline(bool passthrough, bool wireframe) {
    if (!wireframe) {
        return passthrough ? passthroughPipeline : pnTrianglesPipeline;
    }
    // A reference to the member, so that the pipeline made below is stored and found again by the
    // next call. If creation throws, the member stays null and the next call tries anew.
    VkPipeline& pipeline = passthrough ? passthroughWireframePipeline : pnTrianglesWireframePipeline;
    if (pipeline == VK_NULL_HANDLE) {
        pipeline = createPipeline(passthrough, true);
    }
    return pipeline;
}

void Tessellation::recordDraw(const GpuGeometry& geometry, VkDescriptorSet entitySet, VkCommandBuffer commandBuffer,
                              bool passthrough, bool wireframe, uint32_t instanceCount) {
    // The first wireframe draw of each kind pays for building its pipeline here, while commands
    // are being recorded.
    drawGpuGeometry(selectPipeline(passthrough, wireframe), geometry, {entitySet, uniformsSet, shadowSet},
                    pipelineLayout, commandBuffer, instanceCount);
}

Tessellation::~Tessellation() {
    std::cout << "ENGINE: Destroying Tessellation pipeline objects" << std::endl;
    release();
}

// Runs once per object, as the handles are not reset to null: a constructor that throws gets no
// destructor call, so its two callers exclude each other.
void Tessellation::release() {
    const VkDevice device = context->device;
    // Submitted commands may still use the pipelines and buffers, and Vulkan forbids destroying
    // them before that work ends.
    vkDeviceWaitIdle(device);
    vkDestroyPipeline(device, pnTrianglesPipeline, nullptr);
    vkDestroyPipeline(device, pnTrianglesWireframePipeline, nullptr);
    vkDestroyPipeline(device, passthroughPipeline, nullptr);
    vkDestroyPipeline(device, passthroughWireframePipeline, nullptr);
    // The cache and the compiled module below live this long because selectPipeline may build a
    // wireframe pipeline at any time before.
    vkDestroyPipelineCache(device, pipelineCache, nullptr);
    vkDestroyShaderModule(device, compiledFragment.module, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    vkDestroyDescriptorSetLayout(device, uniformsSetLayout, nullptr);
    vkDestroyDescriptorSetLayout(device, shadowSetLayout, nullptr);
    tessControlBuffer.unmap();
    tessControlBuffer.destroy();
    tessEvalBuffer.unmap();
    tessEvalBuffer.destroy();
}
