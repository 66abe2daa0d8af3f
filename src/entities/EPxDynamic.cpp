/*
 * Makes an entity follow a moving body: update asks the simulation for the body's pose by its
 * handle and copies it into the transform from which updateUniforms builds the matrices, so it has
 * to run first.
 */
#include "entities/EPxDynamic.h"

#include <utility>

EPxDynamic::EPxDynamic(const EntityEnvironment& environment, BodyHandle body, std::string modelPath,
                       TexturePaths texturePaths, const EntityTransform& transform,
                       std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(environment, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)),
      body(body) {}

void EPxDynamic::update(float) {
    const std::optional<Transform> pose = environment.bodies->drawnPose(body, drawFraction());
    if (!pose) {
        // The entity keeps its last pose until the scene removes it.
        destroyed = true;
        return;
    }
    transform.pose.position = pose->position;
    transform.pose.rotation = pose->rotation;
}
