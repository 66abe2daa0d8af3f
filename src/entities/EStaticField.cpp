/*
 * Builds an entity that casts no shadow and is marked as blended, and records its draw with the
 * force-field pass's pipeline and layout.
 */
#include "entities/EStaticField.h"

#include "entities/EntityAssets.h"
#include "passes/ForceField.h"
#include "vulkan/VORNHelper.h"

#include <utility>

EStaticField::EStaticField(const EntityEnvironment& environment, const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(environment, modelPathOf("field"), texturePathsOf("field", "field"),
              EntityTransform::fromLocal(position, rotation, scale), std::move(sharedGraphics)) {
    castsShadow = false;
    blended = true;
}

void EStaticField::draw(VkCommandBuffer commandBuffer) {
    // The environment's pointer defaults to null and is dereferenced unchecked, so it must name a
    // pass before a field is drawn.
    const ForceField& forceField = *environment.forceField;
    drawGpuGeometry(forceField.pipeline, forceField.pipelineLayout, graphics->gpuGeometry, gpuResources.mainSet, 1,
                    commandBuffer);
}
