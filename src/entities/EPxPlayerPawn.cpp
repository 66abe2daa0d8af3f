#include "entities/EPxPlayerPawn.h"

#include "app/Engine.h"
#include "entities/EntityAssets.h"
#include "passes/TessellationLevel.h"

#include <utility>

EPxPlayerPawn::EPxPlayerPawn(Engine* engine, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(engine, modelPathOf("spaceship"), texturePathsOf("spaceship", "spaceship"), ShipBody::transform(),
              std::move(sharedGraphics)),
      body(engine->physicsWorld, graphics->geometry, modelPath) {
    entityColor = {1.0f, 0.8f, 0.5f, 2.0f};
    body.onHealthFraction = [this](float fraction) { this->engine->hud.setHealth(fraction); };
    body.health.onDeath = [this] {
        destroyed = true;
        this->engine->gameEvents.playerLost();
    };
}

void EPxPlayerPawn::step(float dt, const MovementKeys& keys) { body.steer(keys, dt); }

void EPxPlayerPawn::update(float) {
    body.actor.readInterpolatedPose(transform, engine->stepLoop.drawFraction());
    engine->playerCamera.update(transform.pose.position, engine->controls.mouse);
}

void EPxPlayerPawn::updateUniforms(EntityUniforms* uniforms) {
    EEntity::updateUniforms(uniforms);
    // F6 picks the level for the window's resolution; a smaller scene needs fewer subdivisions.
    engine->tessellation.updateUniforms(uniforms,
                                        tessellationLevelAtScale(environment.switches->tessellationLevel,
                                                                 engine->sceneFrame.scale));
}

void EPxPlayerPawn::draw(VkCommandBuffer commandBuffer) {
    const RenderSwitches& switches = *environment.switches;
    engine->tessellation.recordDraw(graphics->gpuGeometry, gpuResources.mainSet, commandBuffer, switches.passthrough,
                                    switches.wireframe, 1);
}

void EPxPlayerPawn::drawIntoFrameworkCommands() {
    const RenderSwitches& switches = *environment.switches;
    engine->tessellation.recordDraw(graphics->gpuGeometry, gpuResources.mainSet, VK_NULL_HANDLE,
                                    switches.passthrough, switches.wireframe, 1);
}
