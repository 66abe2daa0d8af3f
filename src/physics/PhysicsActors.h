// Owners of the bodies an entity holds in the physics world: destroying (or releasing) one
// removes its bodies from the world. An owner must go before its world.
#pragma once

#include "core/EntityTransform.h"
#include "physics/FilterWords.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

class ContactListener;
class PhysicsWorld;
class btCollisionShape;
class btConvexHullShape;
class btRigidBody;
class btTriangleMesh;

/// A moving body with a convex hull. Poses are those of the actor frame (the entity's), not of
/// the body's centre of mass; velocities are those of the centre of mass.
class DynamicActor {
public:
    DynamicActor();
    DynamicActor(DynamicActor&& other) noexcept;
    DynamicActor& operator=(DynamicActor&& other) noexcept;
    DynamicActor(const DynamicActor&) = delete;
    DynamicActor& operator=(const DynamicActor&) = delete;
    ~DynamicActor();

    /// Removes the body from the world now; the owner is then empty.
    void release();
    bool exists() const { return rigidBody != nullptr; }

    btTransform globalPose() const;
    /// Moves the actor; takes effect on the next step.
    void setGlobalPose(const btTransform& pose);
    /// Copies the actor pose into the position and rotation of `transform.pose`.
    void readPose(EntityTransform& transform) const;
    /// The actor pose `fraction` of the way from the start of the last step (0) to its end (1).
    btTransform interpolatedPose(float fraction) const;
    /// Copies that pose into `transform.pose`, for drawing between two steps.
    void readInterpolatedPose(EntityTransform& transform, float fraction) const;

    btVector3 linearVelocity() const;
    void setLinearVelocity(const btVector3& velocity);
    btVector3 angularVelocity() const;
    void setAngularVelocity(const btVector3& velocity);
    /// A force at the centre of mass over the next step (cleared after it).
    void applyCentralForce(const btVector3& force);
    /// The solver never turns the body again; only setGlobalPose does.
    void lockRotation();
    /// Contacts of this actor are reported once their mean normal force over a step exceeds it.
    void setContactReportThreshold(float force);

    btScalar mass() const;
    /// The Bullet body, for inspection.
    const btRigidBody* body() const { return rigidBody.get(); }

private:
    friend class PhysicsWorld;

    PhysicsWorld* world = nullptr;
    std::unique_ptr<btConvexHullShape> shape;
    std::unique_ptr<btRigidBody> rigidBody;
    btTransform principal;  ///< centre-of-mass frame in the actor frame
};

/// Fixed bodies sharing one user pointer: a triangle mesh, and the planes added to it. All static
/// bodies count as one actor in contact reports.
class StaticActor {
public:
    StaticActor();
    StaticActor(StaticActor&& other) noexcept;
    StaticActor& operator=(StaticActor&& other) noexcept;
    StaticActor(const StaticActor&) = delete;
    StaticActor& operator=(const StaticActor&) = delete;
    ~StaticActor();

    /// Removes every body and trigger of the actor from the world now.
    void release();
    bool exists() const { return world != nullptr; }

    /// A wall: the half-space opposite the +X axis of the local frame (position and rotation in
    /// the actor frame) is solid. It has no filter words, so its contacts are never reported.
    void addPlane(const glm::vec3& localPosition, const glm::quat& localRotation);
    /// A trigger over the same half-space: no contact, but a ship entering or leaving it calls
    /// `userData`'s onTrigger.
    void addTriggerPlane(const glm::vec3& localPosition, const glm::quat& localRotation, ContactListener* userData);

    btTransform globalPose() const { return pose; }

private:
    friend class PhysicsWorld;

    void addBody(std::unique_ptr<btCollisionShape> shape, const btTransform& bodyPose, FilterWords filter);

    PhysicsWorld* world = nullptr;
    btTransform pose;
    ContactListener* userData = nullptr;
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<int> triggers;
};
