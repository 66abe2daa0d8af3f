/*
 * Makes and hands out a pair of graphics pipelines per cull mode, both over the entity set layout:
 * one writes only depth, the other shades against the depth already laid down. The constructor
 * creates the layout, the two shader modules and the pair for cull mode none; the two getters add
 * the other pairs on demand, so the modules live until release(). A non-null layout marks the pass
 * as existing, and active() and release() both go by it. Within a frame the depth draws must come
 * first, because the shading pipelines write no depth themselves.
 */
#include "passes/DepthPrepass.h"

#include "Utils.h"
#include "core/Controls.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <vector>

namespace {

const char* const kUnit = "DepthPrepass";
// Indexed by the callers' cull mode number, as are depthOnly and equalDepth, so reordering these
// entries changes which faces are dropped.
const VkCullModeFlags kCullModes[3] = {VK_CULL_MODE_NONE, VK_CULL_MODE_BACK_BIT, VK_CULL_MODE_FRONT_BIT};

/// What differs between the two kinds of pipeline; the rest is the framework's entity pipeline.
struct PrepassPipelineDescription {
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    VkCullModeFlags cullMode = VK_CULL_MODE_NONE;
    bool writesColor = true;
    VkCompareOp depthCompare = VK_COMPARE_OP_LESS;
    bool writesDepth = true;
};

VkPipeline createPrepassPipeline(const VulkanContext& context, VkPipelineLayout layout,
                                 const PrepassPipelineDescription& description) {
    GraphicsPipelineState state;
    state.vertexBindings = meshVertexBindings();
    state.vertexAttributes = meshVertexAttributes();
    state.rasterization.cullMode = description.cullMode;
    state.depthStencil.depthWriteEnable = description.writesDepth ? VK_TRUE : VK_FALSE;
    state.depthStencil.depthCompareOp = description.depthCompare;
    state.matchScenePass(context, description.writesColor ? EmissionOutput::Written : EmissionOutput::None);
    if (!description.writesColor) {
        // The depth-only pipeline has no fragment stage, which leaves its colour output undefined;
        // the zero mask keeps that out of the scene's colour attachment.
        state.blendAttachments[0].colorWriteMask = 0;
    }
    VkPipeline pipeline = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(
        state.create(context.device, VK_NULL_HANDLE, layout, context.sceneRenderPass(), description.stages, &pipeline),
        kUnit);
    return pipeline;
}

}  // namespace

DepthPrepass::DepthPrepass(VulkanContext* context, bool enabled) : context(context) {
    // Leaves layout null and the shaders unloaded, so the getters have nothing to build from:
    // check built() or active() before calling them.
    if (!enabled || !context->cpuDevice) {
        return;
    }
    const VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&context->entitySetLayout);
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &layout), kUnit);
    try {
        createPipelines();
    } catch (...) {
        // A missing or broken entity shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

void DepthPrepass::createPipelines() {
    // The same vertex shader module in both kinds of pipeline, so both compute the same depths.
    // Kept for the cull modes other than none, whose pipelines are made when first drawn with.
    vertex = vornLoadShaderFromFile("texture.vert", VK_SHADER_STAGE_VERTEX_BIT);
    fragment = vornLoadShaderFromFile("texture.frag", VK_SHADER_STAGE_FRAGMENT_BIT,
                                      context->entityFragmentPreamble());
    // Building one pair right away makes a broken shader fail in the constructor rather than in
    // the middle of a frame.
    createPipelinesFor(0);
}

void DepthPrepass::createPipelinesFor(uint8_t cull) {
    PrepassPipelineDescription depth;
    depth.stages = {vertex.stageCreateInfo};
    depth.cullMode = kCullModes[cull];
    depth.writesColor = false;
    depthOnly[cull] = createPrepassPipeline(*context, layout, depth);

    // Equal depth passes; the pre-pass has written it already.
    PrepassPipelineDescription shading;
    shading.stages = {vertex.stageCreateInfo, fragment.stageCreateInfo};
    shading.cullMode = kCullModes[cull];
    // With surfaces at depths 0.4 and 0.7 over a pixel, the pre-pass leaves 0.4. Here 0.7 fails
    // and 0.4 passes as equal; VK_COMPARE_OP_LESS would reject both and leave the pixel unshaded.
    shading.depthCompare = VK_COMPARE_OP_LESS_OR_EQUAL;
    shading.writesDepth = false;
    equalDepth[cull] = createPrepassPipeline(*context, layout, shading);
}

VkPipeline DepthPrepass::depthPipeline(uint8_t cullMode) {
    // The remainder keeps the index inside the array: 4 selects entry 1, back-face culling. One
    // miss builds both pipelines of the pair, so shadingPipeline() then finds its own ready.
    if (depthOnly[cullMode % 3] == VK_NULL_HANDLE) {
        createPipelinesFor(cullMode % 3);
    }
    return depthOnly[cullMode % 3];
}

VkPipeline DepthPrepass::shadingPipeline(uint8_t cullMode) {
    if (equalDepth[cullMode % 3] == VK_NULL_HANDLE) {
        createPipelinesFor(cullMode % 3);
    }
    return equalDepth[cullMode % 3];
}

DepthPrepass::~DepthPrepass() { release(); }

void DepthPrepass::release() {
    if (layout == VK_NULL_HANDLE) {
        return;
    }
    // Submitted command buffers may still use these pipelines. Cull modes never drawn with hold
    // null handles, which Vulkan's destroy calls ignore.
    vkDeviceWaitIdle(context->device);
    for (size_t cull = 0; cull < 3; ++cull) {
        vkDestroyPipeline(context->device, depthOnly[cull], nullptr);
        vkDestroyPipeline(context->device, equalDepth[cull], nullptr);
    }
    vkDestroyShaderModule(context->device, fragment.module, nullptr);
    vkDestroyShaderModule(context->device, vertex.module, nullptr);
    vkDestroyPipelineLayout(context->device, layout, nullptr);
    layout = VK_NULL_HANDLE;
}

bool DepthPrepass::active(const RenderSwitches& switches) const {
    return layout != VK_NULL_HANDLE && !switches.wireframe;
}
