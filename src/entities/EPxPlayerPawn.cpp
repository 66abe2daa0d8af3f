/*
 * Draws the ship at the simulation's pose and ties the camera and the tessellation to it. update
 * sets the transform and then moves the camera, so it must run before updateUniforms, which builds
 * the matrices from that transform.
 */
#include "entities/EPxPlayerPawn.h"

#include "camera/Camera.h"
#include "core/Controls.h"
#include "entities/BodyPoses.h"
#include "bodies/DynamicBodies.h"
#include "entities/EntityAssets.h"
#include "passes/Tessellation.h"
#include "passes/TessellationLevel.h"

#include <utility>

EPxPlayerPawn::EPxPlayerPawn(const EntityEnvironment& environment, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(environment, modelPathOf("spaceship"), texturePathsOf("spaceship", "spaceship"), ShipBody::transform(),
              std::move(sharedGraphics)) {
    entityColor = {1.0f, 0.8f, 0.5f, 2.0f};
}

void EPxPlayerPawn::update(float) {
    const std::optional<Transform> pose = environment.bodies->drawnPose({BodyHandle::Kind::Ship}, drawFraction());
    if (!pose) {
        // The camera keeps its last target.
        destroyed = true;
        return;
    }
    transform.pose.position = pose->position;
    transform.pose.rotation = pose->rotation;
    // Called after the transform is set, so the camera follows this frame's drawn position and not
    // the previous one.
    environment.camera->update(transform.pose.position, *environment.mouse);
}

void EPxPlayerPawn::updateUniforms(EntityUniforms* uniforms) {
    // Must come first, as the tessellation takes its values from the record filled here.
    EEntity::updateUniforms(uniforms);
    // F6 picks the level for the window's resolution; a smaller scene needs fewer subdivisions.
    const float scale = environment.moment ? environment.moment->renderScale : 1.0f;
    environment.tessellation->updateUniforms(
        uniforms, tessellationLevelAtScale(environment.switches->tessellationLevel, scale));
}

// There is no pre-pass branch as in EEntity::draw: drawDepth records nothing for the ship, so no
// depth is there to match.
void EPxPlayerPawn::draw(VkCommandBuffer commandBuffer) {
    const RenderSwitches& switches = *environment.switches;
    environment.tessellation->recordDraw(graphics->gpuGeometry, gpuResources.mainSet, commandBuffer,
                                         switches.passthrough, switches.wireframe, 1);
}
