/*
 * Makes the ship and the containers bodies of their models' hulls and turns contact impulses into
 * lost health. Each body is handed to its own actor as listener, so a reported contact arrives in
 * onCollision, which divides the impulse sum by the step's length and takes the result off the
 * health. Steering works on the same actor: thrust goes in as a force, while roll and brake
 * overwrite pose and velocity directly.
 */
#include "bodies/DynamicBodies.h"

#include "bodies/ModelCollision.h"
#include "physics/BulletConversions.h"

#include <iostream>

namespace {

constexpr float kShipScale = 0.2f;
constexpr float kShipDensity = 10.0f;
constexpr float kShipReportThreshold = 100.0f;
constexpr float kBrakePerSecond = 5.0f;
const btVector3 kTurnAxis{1, 0, 0};

constexpr float kContainerScale = 0.4f;
constexpr float kContainerDensity = 1.0f;
constexpr float kContainerHealth = 1000.0f;

EntityTransform scaledBy(float scale) {
    return EntityTransform::fromLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(scale));
}

}  // namespace

DynamicBody::DynamicBody(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath,
                         const EntityTransform& transform, float density, FilterWords filter)
    : actor(world.createDynamicActor(*modelHull(model, modelPath, transform.local.scale), transform, density, filter,
                                     this, Gravity::Off)),
      world(world) {}

// An impulse sum of 5 in a step of 0.02 s is a mean force of 250, which costs 250 health.
void DynamicBody::onCollision(float impulseSum) { health.damage(meanForce(impulseSum)); }

EntityTransform ShipBody::transform() { return scaledBy(kShipScale); }

ShipBody::ShipBody(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath)
    : DynamicBody(world, model, modelPath, transform(), kShipDensity, playerFilterData) {
    actor.setContactReportThreshold(kShipReportThreshold);
    actor.lockRotation();
    // The captured `this` stays valid because a body can be neither copied nor moved.
    health.onChange = [this] {
        if (onHealthFraction) {
            onHealthFraction(health.current() / health.maximum());
        }
    };
}

// Opposite keys held together cancel out, since each adds its own share.
void ShipBody::steer(const MovementKeys& keys, float dt) {
    // Along the ship's own axes as they stand before this step's roll.
    const btQuaternion rotation = actor.globalPose().getRotation();
    btVector3 force(0, 0, 0);
    if (keys.w) force.setX(force.x() + dt * thrustX);
    if (keys.s) force.setX(force.x() - dt * thrustX);
    if (keys.a) force.setZ(force.z() - dt * thrustZ);
    if (keys.d) force.setZ(force.z() + dt * thrustZ);
    if (keys.q) turn(btQuaternion(kTurnAxis, -dt * turnRate));
    if (keys.e) turn(btQuaternion(kTurnAxis, dt * turnRate));
    if (keys.space) brake(dt);
    actor.applyCentralForce(quatRotate(rotation, force));
}

// Multiplying on the right turns about the body's own axes; on the left it would turn about the
// world's.
void ShipBody::turn(const btQuaternion& rotation) {
    const btTransform pose = actor.globalPose();
    actor.setGlobalPose(btTransform(pose.getRotation() * rotation, pose.getOrigin()));
}

// With dt 0.02 the limit is 0.1: speed 3 drops to 2.9, speed 0.05 to 0. A ship at rest takes the
// zero branch too, so nothing is divided by zero.
void ShipBody::brake(float dt) {
    const float limit = kBrakePerSecond * dt;
    btVector3 velocity = actor.linearVelocity();
    const float speed = velocity.length();
    velocity = speed > limit ? velocity - velocity / speed * limit : btVector3(0, 0, 0);
    actor.setLinearVelocity(velocity);
}

void ShipBody::onCollision(float impulseSum) {
    const float force = meanForce(impulseSum);
    if (logsHits) {
        std::cout << "Player pawn collided with something with force: " << force << std::endl;
    }
    health.damage(force);
}

EntityTransform ContainerBody::transform() { return scaledBy(kContainerScale); }

ContainerBody::ContainerBody(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath,
                             const btTransform& worldPose, const btVector3& spin)
    : DynamicBody(world, model, modelPath, transform(), kContainerDensity, obstacleFilterData) {
    actor.setGlobalPose(worldPose);
    actor.setAngularVelocity(spin);
    // Lowers only the current value; the maximum stays at Health's 10000.
    health.setCurrent(kContainerHealth);
}
