// The physics of the moving objects of the level without their drawing: the ship and the
// obstacle containers as bodies of their models' convex hulls, with the health that reported
// contacts wear down. The flight's simulation holds them; the physics tests drive them alone.
#pragma once

#include "core/MovementKeys.h"
#include "core/EntityTransform.h"
#include "bodies/Health.h"
#include "physics/ContactListener.h"
#include "physics/PhysicsWorld.h"

#include <LinearMath/btTransform.h>

#include <functional>
#include <string>

struct GeometryData;

/// A body of the model's convex hull with a health record. It is its own body's listener, so it
/// stays where it was made (no copies, no moves).
class DynamicBody : public ContactListener {
public:
    /// The hull of `model` under `transform`'s local scale, at its actor pose, with gravity off. A
    /// model whose points span no volume is a fatal error naming `modelPath`.
    DynamicBody(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath,
                const EntityTransform& transform, float density, FilterWords filter);
    DynamicBody(const DynamicBody&) = delete;
    DynamicBody& operator=(const DynamicBody&) = delete;

    /// Takes the mean force over the step (the impulse sum over the step's length) as damage.
    void onCollision(float impulseSum) override;

    DynamicActor actor;
    Health health;

    /// The impulse sum as a mean force over the step under way.
    float meanForce(float impulseSum) const { return impulseSum / world.stepSeconds(); }

private:
    PhysicsWorld& world;
};

/// The player's ship: pushed by the movement keys, turned about its own long axis, braked. The
/// solver never turns it; only the roll keys do.
class ShipBody : public DynamicBody {
public:
    /// Scale 0.2 at the origin.
    static EntityTransform transform();

    ShipBody(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath);

    /// One step's steering with the keys held: thrust along the ship's own axes (force = dt ×
    /// thrust, applied over the step), roll by dt × turn rate, and the brake.
    void steer(const MovementKeys& keys, float dt);
    /// Logs the mean force over the step and takes it as damage.
    void onCollision(float impulseSum) override;

    /// Called with current ÷ maximum after every hit the ship survives.
    std::function<void(float)> onHealthFraction;
    /// Whether each hit is logged; a ship flown out of sight (the ghost's) keeps quiet.
    bool logsHits = true;

    float thrustX = 1000.0f;  ///< force per second of step for W and S
    float thrustZ = 1000.0f;  ///< force per second of step for A and D
    float turnRate = 1.0f;    ///< radians per second for Q and E

private:
    /// Turns the body about its own axes by `rotation`, keeping its position.
    void turn(const btQuaternion& rotation);
    /// Takes 5 units of speed per second off, stopping the ship within the step's share.
    void brake(float dt);
};

/// An obstacle container: floats where it is placed (gravity off) and spins at a random rate.
class ContainerBody : public DynamicBody {
public:
    /// Scale 0.4; the pose comes separately.
    static EntityTransform transform();

    /// Places the body at `worldPose`, spins it at `spin` (radians per second, as the level drew
    /// it) and gives it 1000 health.
    ContainerBody(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath,
                  const btTransform& worldPose, const btVector3& spin);
};
