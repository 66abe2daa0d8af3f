#include "passes/ForceField.h"

#include "Utils.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <vector>

namespace {
const char* const kUnit = "ForceField";
const char* const kVertexShader = "assets/shader/force_field_texture_vert.spv";
const char* const kFragmentShader = "assets/shader/force_field_texture_frag.spv";
const char* const kEmissionFragmentShader = "assets/shader/force_field_texture_emission_frag.spv";
}  // namespace

ForceField::ForceField(VulkanContext* context) : context(context) {
    try {
        build();
    } catch (...) {
        // A missing shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

void ForceField::build() {
    using namespace initializers;
    const VkPipelineLayoutCreateInfo layoutInfo = pipelineLayoutCreateInfo(&context->entitySetLayout);
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &pipelineLayout), kUnit);
    pipelineCache = createPipelineCache(context->device);

    ShaderStages shaders(context);
    shaders.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    shaders.add(context->sceneWritesEmission() ? kEmissionFragmentShader : kFragmentShader,
                VK_SHADER_STAGE_FRAGMENT_BIT);

    GraphicsPipelineState state;
    state.vertexBindings = meshVertexBindings();
    state.vertexAttributes = meshVertexAttributes();
    // Always filled: the fields have no line variant and stay solid in wireframe mode.
    state.rasterization.cullMode = VK_CULL_MODE_BACK_BIT;
    // Colour over what is behind by the source alpha; the alpha itself is written as it comes.
    state.blendOverBySourceAlpha(VK_BLEND_FACTOR_ONE, VK_BLEND_FACTOR_ZERO);
    // Its emission unblended: in the glow a field hides what lies behind it, as it always has.
    state.matchScenePass(*context, EmissionOutput::Written);
    VORN_REQUIRE_VK(state.create(context->device, pipelineCache, pipelineLayout, context->sceneRenderPass(),
                               shaders.stages, &pipeline),
                  kUnit);
}

ForceField::~ForceField() { release(); }

void ForceField::release() {
    const VkDevice device = context->device;
    vkDeviceWaitIdle(device);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    vkDestroyPipelineCache(device, pipelineCache, nullptr);
}
