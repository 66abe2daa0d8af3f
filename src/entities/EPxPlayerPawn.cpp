#include "entities/EPxPlayerPawn.h"

#include "core/Engine.h"
#include "entities/EntityAssets.h"
#include "entities/ModelCollision.h"
#include "physics/BulletConversions.h"

#include <iostream>

namespace {

constexpr float kScale = 0.2f;
constexpr float kDensity = 10.0f;
constexpr float kReportThreshold = 100.0f;
constexpr float kBrakePerSecond = 5.0f;
const btVector3 kTurnAxis{1, 0, 0};

}  // namespace

EPxPlayerPawn::EPxPlayerPawn(Engine* engine)
    : EEntity(engine, modelPathOf("spaceship"), texturePathsOf("spaceship", "spaceship"),
              EntityTransform::fromLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(kScale)), nullptr) {
    actor = engine->physicsWorld.createDynamicActor(*modelHull(*this), transform, kDensity, playerFilterData, this,
                                                    Gravity::Off);
    entityColor = {1.0f, 0.8f, 0.5f, 2.0f};
    actor.setContactReportThreshold(kReportThreshold);
    // Only the Q and E keys turn the ship; the solver never does.
    actor.lockRotation();
    health.onChange = [this] { this->engine->hud.setHealth(health.current() / health.maximum()); };
    health.onDeath = [this] {
        destroyed = true;
        this->engine->gameEvents.playerLost();
    };
}

void EPxPlayerPawn::update(float dt) {
    steer(dt);
    actor.readPose(transform);
    engine->playerCamera.update(transform.pose.position, engine->controls.mouse);
}

void EPxPlayerPawn::steer(float dt) {
    const MovementKeys& keys = engine->controls.keys;
    glm::vec3 force(0.0f);
    if (keys.w) force.x += dt * thrustX;
    if (keys.s) force.x -= dt * thrustX;
    if (keys.a) force.z -= dt * thrustZ;
    if (keys.d) force.z += dt * thrustZ;
    if (keys.q) turn(btQuaternion(kTurnAxis, -dt * turnRate));
    if (keys.e) turn(btQuaternion(kTurnAxis, dt * turnRate));
    if (keys.space) brake(dt);
    // Along the ship's own axes, as its pose was read back last frame.
    actor.applyCentralForce(toBullet(transform.pose.rotation * force));
}

void EPxPlayerPawn::turn(const btQuaternion& rotation) {
    const btTransform pose = actor.globalPose();
    actor.setGlobalPose(btTransform(pose.getRotation() * rotation, pose.getOrigin()));
}

void EPxPlayerPawn::brake(float dt) {
    const float limit = kBrakePerSecond * dt;
    btVector3 velocity = actor.linearVelocity();
    const float speed = velocity.length();
    velocity = speed > limit ? velocity - velocity / speed * limit : btVector3(0, 0, 0);
    actor.setLinearVelocity(velocity);
}

void EPxPlayerPawn::onCollision(float force) {
    const float average = force / engine->timer.delta();
    std::cout << "Player pawn collided with something with force: " << average << std::endl;
    health.damage(average);
}

void EPxPlayerPawn::updateUniforms(EntityUniforms* uniforms) {
    EEntity::updateUniforms(uniforms);
    engine->tessellation.updateUniforms(uniforms, environment.switches->tessellationLevel);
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
