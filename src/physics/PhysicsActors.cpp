/*
 * Ties the lifetime of Bullet bodies, shapes and triggers to their owners and converts between
 * actor poses and the centre-of-mass poses that Bullet keeps. The world receives raw pointers to
 * the bodies, so release takes them out of it before freeing them; destruction and move assignment
 * both go through release. Poses, velocities and forces may only be asked of a DynamicActor that
 * has a body, while readPose and readInterpolatedPose leave the transform alone without one. A
 * StaticActor gathers its bodies one by one through addBody, placed relative to its own pose.
 */
#include "physics/PhysicsActors.h"

#include "physics/BulletConversions.h"
#include "physics/HalfSpace.h"
#include "physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <utility>

namespace {
btTransform localPose(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBullet(glm::normalize(rotation)), toBullet(position));
}
}  // namespace

// btTransform's default constructor leaves its values unset, so an empty owner needs the identity
// set here.
DynamicActor::DynamicActor() { principal.setIdentity(); }

// The source ends up with neither world nor body, so its destructor removes nothing. The body
// itself keeps its address, which the world's pointer relies on.
DynamicActor::DynamicActor(DynamicActor&& other) noexcept
    : world(std::exchange(other.world, nullptr)),
      shape(std::move(other.shape)),
      rigidBody(std::move(other.rigidBody)),
      principal(other.principal) {}

DynamicActor& DynamicActor::operator=(DynamicActor&& other) noexcept {
    if (this != &other) {
        // The body held so far must leave its world first; the assignments below would free it
        // while the world still refers to it.
        release();
        world = std::exchange(other.world, nullptr);
        shape = std::move(other.shape);
        rigidBody = std::move(other.rigidBody);
        principal = other.principal;
    }
    return *this;
}

DynamicActor::~DynamicActor() { release(); }

void DynamicActor::release() {
    if (rigidBody != nullptr) {
        world->removeBody(rigidBody.get());
    }
    // The body goes before its shape, because it refers to the shape by raw pointer.
    rigidBody.reset();
    shape.reset();
    world = nullptr;
}

// The body's transform is actor pose × principal, so multiplying by the inverse of principal on
// the right gives the actor pose back.
btTransform DynamicActor::globalPose() const { return rigidBody->getCenterOfMassTransform() * principal.inverse(); }

void DynamicActor::setGlobalPose(const btTransform& pose) {
    // Also updates the interpolation transform and the world inertia, unlike setWorldTransform.
    rigidBody->setCenterOfMassTransform(pose * principal);
}

namespace {
// Writes position and rotation only; the rest of the transform keeps its values.
void copyPose(const btTransform& pose, EntityTransform& transform) {
    transform.pose.position = toGlm(pose.getOrigin());
    transform.pose.rotation = toGlm(pose.getRotation());
}
}  // namespace

void DynamicActor::readPose(EntityTransform& transform) const {
    if (rigidBody != nullptr) {
        copyPose(globalPose(), transform);
    }
}

btTransform DynamicActor::interpolatedPose(float fraction) const {
    // Between centre-of-mass transforms, so that a spinning body's actor frame swings around its
    // centre of mass as the body itself does.
    const btTransform start = world->stepStartOf(rigidBody.get());
    const btTransform& end = rigidBody->getCenterOfMassTransform();
    // With a centre of mass moving from x = 0 to x = 4, a fraction of 0.25 puts it at x = 1; the
    // rotation turns a quarter of the way, and only then is the actor frame derived.
    const btTransform between(start.getRotation().slerp(end.getRotation(), fraction),
                              start.getOrigin().lerp(end.getOrigin(), fraction));
    return between * principal.inverse();
}

void DynamicActor::readInterpolatedPose(EntityTransform& transform, float fraction) const {
    if (rigidBody != nullptr) {
        copyPose(interpolatedPose(fraction), transform);
    }
}

btVector3 DynamicActor::linearVelocity() const { return rigidBody->getLinearVelocity(); }

void DynamicActor::setLinearVelocity(const btVector3& velocity) { rigidBody->setLinearVelocity(velocity); }

btVector3 DynamicActor::angularVelocity() const { return rigidBody->getAngularVelocity(); }

void DynamicActor::setAngularVelocity(const btVector3& velocity) { rigidBody->setAngularVelocity(velocity); }

void DynamicActor::applyCentralForce(const btVector3& force) { rigidBody->applyCentralForce(force); }

void DynamicActor::lockRotation() {
    // The factor only scales impulses and torques; a spin the body already has would go on.
    rigidBody->setAngularFactor(0);
    rigidBody->setAngularVelocity(btVector3(0, 0, 0));
}

void DynamicActor::setContactReportThreshold(float force) { world->setReportThreshold(rigidBody.get(), force); }

btScalar DynamicActor::mass() const { return rigidBody->getMass(); }

StaticActor::StaticActor() { pose.setIdentity(); }

// Moving the vectors hands over the unique pointers and not the objects, so the bodies' pointers
// to their shapes and the world's pointers to the bodies stay valid.
StaticActor::StaticActor(StaticActor&& other) noexcept
    : world(std::exchange(other.world, nullptr)),
      pose(other.pose),
      userData(other.userData),
      mesh(std::move(other.mesh)),
      shapes(std::move(other.shapes)),
      bodies(std::move(other.bodies)),
      triggers(std::move(other.triggers)) {}

StaticActor& StaticActor::operator=(StaticActor&& other) noexcept {
    if (this != &other) {
        release();
        world = std::exchange(other.world, nullptr);
        pose = other.pose;
        userData = other.userData;
        mesh = std::move(other.mesh);
        shapes = std::move(other.shapes);
        bodies = std::move(other.bodies);
        triggers = std::move(other.triggers);
    }
    return *this;
}

StaticActor::~StaticActor() { release(); }

void StaticActor::release() {
    // A null world marks an actor that is empty or was moved from, which has nothing to remove.
    if (world != nullptr) {
        for (const auto& body : bodies) {
            world->removeBody(body.get());
        }
        for (int trigger : triggers) {
            world->removeTrigger(trigger);
        }
    }
    // Users go before what they use: bodies point to their shapes, and a mesh shape points to the
    // triangle data.
    bodies.clear();
    shapes.clear();
    mesh.reset();
    triggers.clear();
    world = nullptr;
}

// With the actor and the local rotation at identity, a local position of (5, 0, 0) makes
// everything at x < 5 solid.
void StaticActor::addPlane(const glm::vec3& localPosition, const glm::quat& localRotation) {
    // Solid where x < 0 in the plane's frame, pushing along +X.
    addBody(std::make_unique<btStaticPlaneShape>(btVector3(1, 0, 0), 0), pose * localPose(localPosition, localRotation),
            noFilterData);
}

void StaticActor::addTriggerPlane(const glm::vec3& localPosition, const glm::quat& localRotation,
                                  ContactListener* target) {
    // No body is made for a trigger: the world gets the half-space, and the number it returns is
    // kept so that release can remove it.
    triggers.push_back(world->addTrigger(halfSpaceBehindPlane(pose * localPose(localPosition, localRotation)), target));
}

void StaticActor::addBody(std::unique_ptr<btCollisionShape> bodyShape, const btTransform& bodyPose,
                          FilterWords filter) {
    // Mass 0 makes the body static in Bullet. Without a motion state, the body takes its pose from
    // m_startWorldTransform.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, bodyShape.get());
    info.m_startWorldTransform = bodyPose;
    auto body = std::make_unique<btRigidBody>(info);
    world->addBody(body.get(), filter, userData);
    shapes.push_back(std::move(bodyShape));
    bodies.push_back(std::move(body));
}
