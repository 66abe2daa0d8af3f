#include "passes/GhostShip.h"

#include "Utils.h"
#include "assets/VulkanGeometry.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <algorithm>

namespace {
const char* const kUnit = "GhostShip";
const char* const kVertexShader = "assets/shader/ghost_ship_vert.spv";
const char* const kFragmentShader = "assets/shader/ghost_ship_frag.spv";
const VkShaderStageFlags kPushStages = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
}  // namespace

GhostShip::GhostShip(VulkanContext* context) : context(context) {
    try {
        build();
    } catch (...) {
        // A missing shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

void GhostShip::build() {
    const VkPushConstantRange pushRange{kPushStages, 0, sizeof(GhostPushConstants)};
    VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(nullptr, 0);
    layoutInfo.pushConstantRangeCount = 1;
    layoutInfo.pPushConstantRanges = &pushRange;
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &pipelineLayout), kUnit);

    ShaderStages shaders(context);
    shaders.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    shaders.add(kFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);

    GraphicsPipelineState state;
    // Positions and normals of the mesh streams; the ghost has no texture to read coordinates for.
    state.vertexBindings = meshVertexBindings();
    state.vertexAttributes = meshVertexAttributes();
    state.vertexBindings.resize(2);
    state.vertexAttributes.resize(2);
    // The ship is wound counter-clockwise seen from outside, as the tessellated ship is drawn:
    // only the near side blends, so no pixel is tinted twice.
    state.rasterization.cullMode = VK_CULL_MODE_BACK_BIT;
    // Hidden behind the scene's nearer surfaces (the pre-pass's depths on a CPU device are the
    // scene's), but a see-through surface leaves the depth to what lies behind it.
    state.depthStencil.depthWriteEnable = VK_FALSE;
    // Colour over what is behind by the source alpha; the scene's own alpha stays.
    state.blendOverBySourceAlpha(VK_BLEND_FACTOR_ZERO, VK_BLEND_FACTOR_ONE);
    // It does not glow, nor hide the glow of what it passes over.
    state.matchScenePass(*context, EmissionOutput::None);
    // The viewport stays dynamic in every case: the scene's size may change from frame to frame.
    VORN_REQUIRE_VK(state.create(context->device, VK_NULL_HANDLE, pipelineLayout, context->sceneRenderPass(),
                               shaders.stages, &pipeline),
                  kUnit);
}

GhostShip::~GhostShip() { release(); }

void GhostShip::release() {
    const VkDevice device = context->device;
    vkDeviceWaitIdle(device);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    pipeline = VK_NULL_HANDLE;
    pipelineLayout = VK_NULL_HANDLE;
}

void GhostShip::record(VkCommandBuffer commandBuffer, const GpuGeometry& mesh, const glm::mat4& model,
                       const glm::mat4& viewProjection, const glm::vec3& cameraPosition, float opacity) const {
    // Also false for a NaN: a ghost that cannot be seen costs nothing.
    if (!(opacity > 0.0f)) {
        return;
    }
    GhostPushConstants constants{};
    constants.modelViewProjection = viewProjection * model;
    // The rim compares the view direction with the mesh's own normals; the ship is scaled evenly,
    // so the angles in its own space are those in the world.
    constants.cameraInModel = glm::inverse(model) * glm::vec4(cameraPosition, 1.0f);
    constants.color = glm::vec4(color, std::min(opacity, 1.0f));

    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    vkCmdPushConstants(commandBuffer, pipelineLayout, kPushStages, 0, sizeof(constants), &constants);
    const VkBuffer streams[] = {mesh.positionsBuffer, mesh.normalsBuffer};
    const VkDeviceSize offsets[] = {0, 0};
    vkCmdBindVertexBuffers(commandBuffer, 0, 2, streams, offsets);
    vkCmdBindIndexBuffer(commandBuffer, mesh.indicesBuffer, 0, VK_INDEX_TYPE_UINT32);
    vkCmdDrawIndexed(commandBuffer, mesh.indexCount, 1, 0, 0, 0);
}
