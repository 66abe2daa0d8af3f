/*
 * Turns emissive light into a blurred glow that is added over the scene, by a blur split into a
 * horizontal and a vertical pass that go back and forth between two offscreen targets. The light
 * is drawn into the first target, or read from an image the scene's own pass has written, and the
 * horizontal pass puts its result in the second. At full resolution the composite does the
 * vertical pass straight into the scene; at reduced resolution that pass runs offscreen, back into
 * the first target, and the composite enlarges it. Emission, blur and composite are therefore
 * recorded in that order, the composite inside the scene's render pass and the others outside any.
 * The blur passes share one uniform buffer.
 */
#include "passes/Bloom.h"

#include "Utils.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/SampledTargetRenderPass.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/ViewportAndScissor.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanFormats.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

const char* const kUnit = "Bloom";
constexpr VkFormat kColorFormat = VulkanContext::emissionFormat;
const char* const kBlurVertexShader = "assets/shader/gaussblur_vert.spv";
const char* const kBlurFragmentShader = "assets/shader/gaussblur_frag.spv";
const char* const kEmissionVertexShader = "assets/shader/emit_texture_pass_vert.spv";
const char* const kEmissionFragmentShader = "assets/shader/emit_texture_pass_frag.spv";
const char* const kUpsampleVertexShader = "assets/shader/bloom_upsample_vert.spv";
const char* const kUpsampleFragmentShader = "assets/shader/bloom_upsample_frag.spv";
constexpr int32_t kHorizontal = 0;  // blurDirection of the offscreen blur
constexpr int32_t kVertical = 1;    // blurDirection of the composite
constexpr float kTapSpacingInWindowPixels = 1.0f;

/// What differs between the three pipelines; the rest of their state is shared.
struct BloomPipelineDescription {
    // Must be set before the description is used, and the vector must live until the pipeline is
    // created: only its address is kept here.
    const std::vector<VkPipelineShaderStageCreateInfo>* stages = nullptr;
    bool meshInput = false;  ///< the entity vertex streams, or none (full-screen triangle)
    VkCullModeFlags cullMode = VK_CULL_MODE_NONE;
    bool additive = false;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    /// Drawn in the scene's pass, whose emission attachment (where it has one) it leaves alone.
    const VulkanContext* scenePassOf = nullptr;
};

// Builds one pipeline from the shared default state plus the description's differences. The
// description is read during the call only, so createPipelines() can change the same one from
// pipeline to pipeline.
VkPipeline createBloomPipeline(VkDevice device, VkPipelineCache cache, const BloomPipelineDescription& description) {
    GraphicsPipelineState state;
    if (description.meshInput) {
        state.vertexBindings = meshVertexBindings();
        state.vertexAttributes = meshVertexAttributes();
    }
    state.rasterization.cullMode = description.cullMode;
    // Source and destination colour both count in full, so a glow of 0.2 over a scene value of 0.5
    // gives 0.7: the glow can brighten what is there but never darken it.
    if (description.additive) {
        VkPipelineColorBlendAttachmentState& blend = state.blendAttachments[0];
        blend.blendEnable = VK_TRUE;
        blend.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
        blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE;
        blend.colorBlendOp = VK_BLEND_OP_ADD;
        blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
        blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_DST_ALPHA;
        blend.alphaBlendOp = VK_BLEND_OP_ADD;
    }
    // A pipeline has to agree with the render pass it is used in, and the scene's pass has other
    // attachments than the glow targets' pass.
    if (description.scenePassOf != nullptr) {
        state.matchScenePass(*description.scenePassOf, EmissionOutput::None);
    }
    VkPipeline pipeline = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(
        state.create(device, cache, description.layout, description.renderPass, *description.stages, &pipeline), kUnit);
    return pipeline;
}

// Binding 0 is the uniform buffer and binding 1 the sampled image, in the blur and the emission
// layouts alike; writeBlurSet() and the shaders rely on these numbers. Only the stages that read
// the uniforms differ.
VkDescriptorSetLayout createSetLayout(VkDevice device, VkShaderStageFlags uniformStages) {
    const std::vector<VkDescriptorSetLayoutBinding> bindings = {
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, uniformStages, 0),
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                                 VK_SHADER_STAGE_FRAGMENT_BIT, 1)};
    const VkDescriptorSetLayoutCreateInfo info = initializers::descriptorSetLayoutCreateInfo(bindings);
    VkDescriptorSetLayout layout = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(device, &info, nullptr, &layout), kUnit);
    return layout;
}

// The set layout comes by reference because the create info stores its address. Without push
// constants the count must be 0, as a count of 1 would make Vulkan read through the null pointer.
VkPipelineLayout createPipelineLayout(VkDevice device, const VkDescriptorSetLayout& setLayout,
                                      const VkPushConstantRange* pushConstants = nullptr) {
    VkPipelineLayoutCreateInfo info = initializers::pipelineLayoutCreateInfo(&setLayout);
    info.pushConstantRangeCount = pushConstants != nullptr ? 1 : 0;
    info.pPushConstantRanges = pushConstants;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreatePipelineLayout(device, &info, nullptr, &layout), kUnit);
    return layout;
}

}  // namespace

// A divisor of 0 becomes 1, since the target sizes and the tap spacing are divided by it. The
// context is kept as a plain pointer and used again in the destructor, so it must outlive this
// object.
Bloom::Bloom(VulkanContext* context, uint32_t divisor) : context(context), divisor(std::max(1u, divisor)) {
    try {
        build();
    } catch (...) {
        // A missing shader or failed allocation: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

// The order matters: the targets need the depth format, the render pass and the sampler, the
// pipelines need the layouts and the render pass, and the descriptor sets need the blur set layout
// and the finished targets.
void Bloom::build() {
    blurUniformBuffer = vornCreateHostCoherentBufferWithBackingMemory(
        sizeof(BlurUniforms), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT);
    blurUniformDescriptor = {blurUniformBuffer, 0, sizeof(BlurUniforms)};
    // A starting value, so that the buffer holds a valid spacing before any frame has set its own.
    spaceTapsForScene(context->largestSceneFrame());
    uploadBlurUniforms();

    // The format found is kept in the member, so that the render pass and the targets, also those
    // made again by resize(), use the same one.
    const bool validDepthFormat = getSupportedDepthFormat(context->physicalDevice, &depthFormat);
    if (!validDepthFormat) {
        vornReportFatalError("validDepthFormat", kUnit, __LINE__);
    }

    renderPass = createSampledTargetRenderPass(context->device, kColorFormat, depthFormat);
    createSampler();
    createTargets();
    createLayouts();
    createPipelines();
    blurSetA = createBlurSet(targets[0].descriptor);
    blurSetB = createBlurSet(targets[1].descriptor);
    if (emissionInScenePass()) {
        sceneEmissionSet = createBlurSet(sceneEmissionDescriptor);
    }
}

// The answer has to stay the same for the object's whole life: the pipelines and the descriptor
// set that depend on it are made once in build(), while createTargets() asks again at each resize.
bool Bloom::emissionInScenePass() const { return context->sceneWritesEmission(); }

void Bloom::spaceTapsForScene(const SceneFrame& scene) {
    // One glow texel covers divisor ÷ scale window pixels, so taps scale ÷ divisor texels apart stay
    // one window pixel apart and the glow is as wide on the window at any resolution. The scale is
    // the scene's this frame, which may lie below the one its targets are sized for.
    const float sceneScale = static_cast<float>(scene.extent.width) / static_cast<float>(std::max(1, context->width));
    blurUniforms.blurScale = kTapSpacingInWindowPixels * sceneScale / static_cast<float>(divisor);
}

// The part of the targets that this frame fills. With targets of 960x540 and a scene of 960x540 at
// divisor 2, the frame draws 480x270, half of each side.
UsedShare Bloom::usedShare(const SceneFrame& scene) const { return usedShareOf(drawnExtent(scene), {width, height}); }

// The division rounds down, so a scene of 1281x721 at divisor 2 draws 640x360. The lower bound of
// 1 keeps the viewport from being empty when the scene is smaller than the divisor, the upper one
// keeps it inside the targets.
VkExtent2D Bloom::drawnExtent(const SceneFrame& scene) const {
    const VkExtent2D drawn = scene.extent;
    return {std::max(1u, std::min(width, drawn.width / divisor)), std::max(1u, std::min(height, drawn.height / divisor))};
}

// Replaces all the uniforms, the tap spacing included; a later spaceTapsForScene() overwrites the
// spacing alone.
void Bloom::setBlur(const BlurUniforms& uniforms) {
    blurUniforms = uniforms;
    uploadBlurUniforms();
}

// Leaves the render pass open: the caller records its draws and ends it. The clear to black
// matters to the blur passes, whose pipelines add to what the target holds; without it they would
// add to an earlier frame's glow.
void Bloom::beginPass(VkCommandBuffer commandBuffer, const BloomFramebuffer& target, const SceneFrame& scene) const {
    VkClearValue clears[2]{};
    clears[0].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    clears[1].depthStencil = {1.0f, 0};
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    beginInfo.renderPass = renderPass;
    beginInfo.framebuffer = target.framebuffer;
    beginInfo.renderArea = {{0, 0}, {width, height}};
    // One value per attachment, in the render pass's order: colour, then depth.
    beginInfo.clearValueCount = 2;
    beginInfo.pClearValues = clears;
    vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    // The emission and the blur cover the targets' used corner; the pass clears all of them.
    setViewportAndScissor(commandBuffer, drawnExtent(scene));
}

// The callback runs inside the open render pass and is handed the layout and pipeline to bind, so
// it may record draws but must not begin a pass of its own.
void Bloom::recordEmission(VkCommandBuffer commandBuffer, const SceneFrame& scene,
                           const EmissionDraw& drawEmission) const {
    beginPass(commandBuffer, targets[0], scene);
    drawEmission(emissionPipelineLayout, emissionPipeline);
    vkCmdEndRenderPass(commandBuffer);
}

// The source must not be the image of the target being written; the callers keep to this by
// alternating between the two targets. No vertex buffer is bound, as the three vertices form a
// triangle that covers the whole viewport.
void Bloom::blurInto(VkCommandBuffer commandBuffer, const BloomFramebuffer& target, VkDescriptorSet source,
                     VkPipeline pipeline, const SceneFrame& scene) const {
    beginPass(commandBuffer, target, scene);
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, blurPipelineLayout, 0, 1, &source, 0,
                            nullptr);
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    vkCmdDraw(commandBuffer, 3, 1, 0, 0);
    vkCmdEndRenderPass(commandBuffer);
}

// Expects the emission in target 0. The horizontal result in target 1 is all the full-resolution
// composite needs; at reduced resolution the vertical pass then overwrites target 0, whose
// emission has been read by then.
void Bloom::recordBlur(VkCommandBuffer commandBuffer, const SceneFrame& scene) const {
    blurInto(commandBuffer, targets[1], blurSetA, offscreenBlurPipeline, scene);
    if (reducedResolution()) {
        blurInto(commandBuffer, targets[0], blurSetB, offscreenVerticalBlurPipeline, scene);
    }
}

// Takes the place of recordEmission() and recordBlur(), and may be called only when
// emissionInScenePass() holds, as its descriptor set and first pipeline do not exist otherwise. It
// runs both passes at every divisor: target 0 ends with the finished glow, target 1 with the
// horizontal half that the full-resolution composite reads.
void Bloom::recordBlurOfSceneEmission(VkCommandBuffer commandBuffer, const SceneFrame& scene) const {
    blurInto(commandBuffer, targets[1], sceneEmissionSet, sceneEmissionBlurPipeline, scene);
    blurInto(commandBuffer, targets[0], blurSetB, offscreenVerticalBlurPipeline, scene);
}

// Begins no render pass, because its pipelines are made for the scene's pass, which must be open
// already.
void Bloom::recordComposite(VkCommandBuffer commandBuffer, const SceneFrame& scene) const {
    // At reduced resolution the glow is blurred already and back in the emission target.
    const bool reduced = reducedResolution();
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, blurPipelineLayout, 0, 1,
                            reduced ? &blurSetA : &blurSetB, 0, nullptr);
    // Both pipelines were created with blurPipelineLayout, so the descriptor set bound just before
    // stays valid whichever is chosen.
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, reduced ? upsamplePipeline : compositeBlurPipeline);
    if (reduced) {
        pushUsedShare(commandBuffer, blurPipelineLayout, usedShare(scene));
    }
    // The whole extent of the scene, not drawnExtent(): this draw lands in the scene's target, not
    // in a glow target.
    setViewportAndScissor(commandBuffer, scene.extent);
    vkCmdDraw(commandBuffer, 3, 1, 0, 0);
}

void Bloom::uploadBlurUniforms() {
    context->writeUniforms(blurUniformBuffer, &blurUniforms, sizeof(blurUniforms));
}

// Linear filtering lets taps a fraction of a texel apart blend neighbouring texels instead of
// reading the same one again. Clamping repeats the edge texel for taps beyond the border, where
// wrapping would bring in glow from the opposite side.
void Bloom::createSampler() {
    VkSamplerCreateInfo info = initializers::samplerCreateInfo();
    info.magFilter = VK_FILTER_LINEAR;
    info.minFilter = VK_FILTER_LINEAR;
    info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    info.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    info.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    info.mipLodBias = 0.0f;
    info.minLod = 0.0f;
    info.maxLod = 1.0f;
    info.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    VORN_REQUIRE_VK(vkCreateSampler(context->device, &info, nullptr, &sampler), kUnit);
}

// The descriptor stores the sampler's handle, so createSampler() must have run. Its layout is the
// one the image has to be in whenever a blur set reads it.
void Bloom::createTarget(BloomFramebuffer& target, VkFormat depthFormat) {
    createSampledTarget(context, renderPass, {width, height}, kColorFormat, depthFormat, &target);
    target.descriptor = {sampler, target.color.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
}

void Bloom::createLayouts() {
    blurSetLayout = createSetLayout(context->device, VK_SHADER_STAGE_FRAGMENT_BIT);
    // The enlarging composite of a reduced glow reads how much of its target is in use.
    const VkPushConstantRange usedShare = usedSharePushConstantRange();
    // Shared by the blur pipelines and the enlarging one, so the same descriptor sets fit them
    // all.
    blurPipelineLayout = createPipelineLayout(context->device, blurSetLayout, &usedShare);
    emissionSetLayout = createSetLayout(context->device, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT);
    emissionPipelineLayout = createPipelineLayout(context->device, emissionSetLayout);
}

// One description and one set of shader constants are changed step by step between the create
// calls, so moving a block also changes the pipelines created after it.
void Bloom::createPipelines() {
    pipelineCache = createPipelineCache(context->device);

    ShaderStages blur(context);
    blur.add(kBlurVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    blur.add(kBlurFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);
    struct BlurConstants {
        int32_t direction = kHorizontal;
        int32_t sourceStep = 1;
    } constants;
    const std::vector<VkSpecializationMapEntry> entries = {
        initializers::specializationMapEntry(0, offsetof(BlurConstants, direction), sizeof(int32_t)),
        initializers::specializationMapEntry(1, offsetof(BlurConstants, sourceStep), sizeof(int32_t))};
    // Holds the address of `constants`, not a copy. Each pipeline gets the values as they stand
    // when it is created, which is why changing `constants` is enough to make the next variant.
    const VkSpecializationInfo specialization = initializers::specializationInfo(entries, sizeof(constants), &constants);
    blur.stages[1].pSpecializationInfo = &specialization;

    BloomPipelineDescription description;
    description.stages = &blur.stages;
    description.additive = true;
    description.layout = blurPipelineLayout;
    description.renderPass = renderPass;
    offscreenBlurPipeline = createBloomPipeline(context->device, pipelineCache, description);
    if (emissionInScenePass()) {
        // Reads the scene's resolution: the divisor's texels of it under each glow texel.
        constants.sourceStep = static_cast<int32_t>(divisor);
        sceneEmissionBlurPipeline = createBloomPipeline(context->device, pipelineCache, description);
        // The vertical passes read a glow target, texel for texel at its own resolution, so the
        // step must not stay at the divisor.
        constants.sourceStep = 1;
    }

    constants.direction = kVertical;
    if (reducedResolution() || emissionInScenePass()) {
        offscreenVerticalBlurPipeline = createBloomPipeline(context->device, pipelineCache, description);
    }
    // Drawn in the scene's pass. Where the enlargement adds the glow the frame uses neither; they
    // remain so that the glow can still be composited there as at full quality (the GPU tests
    // compare the two ways).
    description.renderPass = context->sceneRenderPass();
    description.scenePassOf = context;
    compositeBlurPipeline = createBloomPipeline(context->device, pipelineCache, description);
    if (reducedResolution()) {
        ShaderStages upsample(context);
        upsample.add(kUpsampleVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
        upsample.add(kUpsampleFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);
        // `upsample` ends with this block, so the pointer has to be replaced before the
        // description is used again, as the emission stages do below.
        description.stages = &upsample.stages;
        upsamplePipeline = createBloomPipeline(context->device, pipelineCache, description);
    }
    // The emission pipeline draws in the glow targets' own pass and must not be fitted to the
    // scene's.
    description.scenePassOf = nullptr;

    ShaderStages emission(context);
    emission.add(kEmissionVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    emission.add(kEmissionFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);
    description.stages = &emission.stages;
    // The description still holds the composite's values, so everything the emission draw needs
    // otherwise is set here: real meshes with their back faces culled, no adding, its own layout
    // and the offscreen pass.
    description.meshInput = true;
    description.cullMode = VK_CULL_MODE_BACK_BIT;
    description.additive = false;
    description.layout = emissionPipelineLayout;
    description.renderPass = renderPass;
    emissionPipeline = createBloomPipeline(context->device, pipelineCache, description);
}

void Bloom::createTargets() {
    // Of the scene's largest extent: at divisor 1 the composite reads the glow texel under each
    // scene pixel. A smaller scene uses the top-left corner.
    const VkExtent2D scene = context->maxSceneExtent();
    // Rounded down but at least 1, since Vulkan allows no image of zero size: a scene 1923 wide
    // gives 961 at divisor 2.
    width = std::max(1u, scene.width / divisor);
    height = std::max(1u, scene.height / divisor);
    for (BloomFramebuffer& target : targets) {
        createTarget(target, depthFormat);
    }
    if (context->sceneWritesEmission()) {
        DeviceImageDescription description;
        description.format = kColorFormat;
        // Not divided: the scene's pass writes this image at its own resolution, and the first
        // blur pass does the reduction. It is both written as an attachment and sampled, hence the
        // two usage flags.
        description.extent = scene;
        description.usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
        sceneEmission = createDeviceImage(context, description);
        sceneEmissionDescriptor = {sampler, sceneEmission.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    }
}

// Replaces only what depends on the size; render pass, pipelines, layouts and sampler stay.
// Nothing here waits for the GPU, so the caller must make sure that no submitted work still uses
// the old images or the descriptor sets.
void Bloom::resize() {
    const VkDevice device = context->device;
    for (BloomFramebuffer& target : targets) {
        destroySampledTarget(device, &target);
    }
    destroyDeviceImage(device, sceneEmission);
    createTargets();
    // The sets still name the destroyed image views. Rewriting them in place keeps their handles,
    // so nothing that holds a set has to change.
    writeBlurSet(blurSetA, targets[0].descriptor);
    writeBlurSet(blurSetB, targets[1].descriptor);
    // The set exists only if the scene wrote emission when build() ran.
    if (sceneEmissionSet != VK_NULL_HANDLE) {
        writeBlurSet(sceneEmissionSet, sceneEmissionDescriptor);
    }
}

// The set belongs to the context's descriptor pool; release() does not free it.
VkDescriptorSet Bloom::createBlurSet(const VkDescriptorImageInfo& source) {
    const VkDescriptorSet set = allocateDescriptorSet(context->device, context->descriptorPool, blurSetLayout);
    writeBlurSet(set, source);
    return set;
}

// Every blur set points at the same uniform buffer, so one upload reaches all the passes. Vulkan
// copies the descriptors during the update, so `source` need not outlive the call.
void Bloom::writeBlurSet(VkDescriptorSet set, const VkDescriptorImageInfo& source) {
    const VkWriteDescriptorSet writes[] = {
        initializers::writeDescriptorSet(set, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 0, &blurUniformDescriptor),
        initializers::writeDescriptorSet(set, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, &source)};
    vkUpdateDescriptorSets(context->device, 2, writes, 0, nullptr);
}

Bloom::~Bloom() { release(); }

// Also runs after a build() that failed halfway: Vulkan's destroy functions ignore null handles,
// so objects never created are passed over.
void Bloom::release() {
    const VkDevice device = context->device;
    // Objects still used by submitted work must not be destroyed.
    vkDeviceWaitIdle(device);
    vkDestroySampler(device, sampler, nullptr);
    for (BloomFramebuffer& target : targets) {
        destroySampledTarget(device, &target);
    }
    destroyDeviceImage(device, sceneEmission);
    vkDestroyRenderPass(device, renderPass, nullptr);
    vkDestroyPipeline(device, compositeBlurPipeline, nullptr);
    vkDestroyPipeline(device, offscreenBlurPipeline, nullptr);
    vkDestroyPipeline(device, sceneEmissionBlurPipeline, nullptr);
    vkDestroyPipeline(device, emissionPipeline, nullptr);
    vkDestroyPipeline(device, offscreenVerticalBlurPipeline, nullptr);
    vkDestroyPipeline(device, upsamplePipeline, nullptr);
    vkDestroyPipelineLayout(device, blurPipelineLayout, nullptr);
    vkDestroyPipelineLayout(device, emissionPipelineLayout, nullptr);
    vkDestroyPipelineCache(device, pipelineCache, nullptr);
    vkDestroyDescriptorSetLayout(device, blurSetLayout, nullptr);
    vkDestroyDescriptorSetLayout(device, emissionSetLayout, nullptr);
    // Null when creating the buffer, the first step of build(), was what failed.
    if (blurUniformBuffer != VK_NULL_HANDLE) {
        vornDestroyHostCoherentBufferAndItsBackingMemory(blurUniformBuffer);
    }
}
