#include "entities/EStaticField.h"

#include "core/Engine.h"
#include "vulkan/VORNHelper.h"

namespace {
const char* const kModel = "assets/models/field.obj";
const TexturePaths kTextures = {"assets/textures/field/field_albedo.dds", "assets/textures/field/field_normal.dds",
                                "assets/textures/field/field_metallic.dds", "assets/textures/field/field_roughness.dds",
                                "assets/textures/field/field_ao.dds", "assets/textures/field/field_emit.dds"};
}  // namespace

EStaticField::EStaticField(Engine* engine, const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale)
    : EEntity(engine, kModel, kTextures, EntityTransform::fromLocal(position, rotation, scale), nullptr) {
    castsShadow = false;
}

void EStaticField::draw(VkCommandBuffer commandBuffer) {
    // The entity pipelines before this one have a fixed viewport; binding them left the dynamic
    // viewport and scissor undefined, so they are set again for this pipeline.
    vkCmdSetViewport(commandBuffer, 0, 1, &engine->viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &engine->scissor);
    const ForceField& forceField = engine->forceField;
    drawGpuGeometry(forceField.pipeline, forceField.pipelineLayout, graphics->gpuGeometry, gpuResources.mainSet, 1,
                    commandBuffer);
}
