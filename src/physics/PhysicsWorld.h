// The one rigid-body world: gravity, the single material, the step with its contact and trigger
// reports, and the creation of the entities' actors from model geometry.
#pragma once

#include "entities/EntityTransform.h"
#include "physics/ContactNotification.h"
#include "physics/ContactThresholds.h"
#include "physics/FilterWords.h"
#include "physics/HalfSpace.h"
#include "physics/PhysicsActors.h"
#include "physics/PhysicsMeshes.h"

#include <LinearMath/btScalar.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class EBase;
class btBroadphaseInterface;
class btRigidBody;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

/// Whether the world's gravity acts on a new dynamic actor.
enum class Gravity { On, Off };

class PhysicsWorld {
public:
    /// Prints "ENGINE: initializing PhysX" and builds the world.
    PhysicsWorld();
    /// Prints "ENGINE: cleaning-up PhysX". Every actor must have gone before.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One step of `dt` seconds; contact and trigger reports are delivered before it returns.
    /// Skipped for dt ≤ 0 (and below Bullet's epsilon, where it would take no step but drop the
    /// forces). Report handlers must not remove bodies: mark the entity destroyed.
    void step(float dt);

    /// The hull of the points; null when they span no volume.
    static std::unique_ptr<ConvexMesh> buildConvexMesh(const std::vector<btVector3>& points);
    /// The triangles of the points; null when an index is out of range or the list is not whole
    /// triangles.
    static std::unique_ptr<TriangleMesh> buildTriangleMesh(const std::vector<btVector3>& points,
                                                           const std::vector<uint32_t>& indices);

    /// A body of the hull scaled by the local scale, at the entity's actor pose, with the mass and
    /// inertia of the solid hull at `density`. `entity` receives its contact reports.
    DynamicActor createDynamicActor(const ConvexMesh& mesh, const EntityTransform& transform, float density,
                                    FilterWords filter, EBase* entity, Gravity gravity = Gravity::On);
    /// A fixed body of the mesh scaled by the local scale, at the entity's actor pose. `userData`
    /// receives its contact reports (null: none).
    StaticActor createStaticActor(const TriangleMesh& mesh, const EntityTransform& transform, FilterWords filter,
                                  EBase* userData);

    /// The Bullet world, for debug drawing and inspection.
    btDiscreteDynamicsWorld& dynamicsWorld() { return *world; }
    /// The half-spaces of the trigger planes, in creation order.
    std::vector<HalfSpace> triggerSpaces() const;
    /// While on, every contact report and trigger event is also printed as one "PHYSICS: " line.
    void setReportPrinting(bool on) { printReports = on; }

private:
    friend class DynamicActor;
    friend class StaticActor;

    struct Trigger {
        int id = 0;
        HalfSpace space;
        EBase* target = nullptr;
        std::map<const btCollisionObject*, bool> inside;  ///< per ship, at the last step's start
    };

    void addBody(btRigidBody* body, FilterWords filter, EBase* entity);
    void removeBody(btRigidBody* body);
    void setReportThreshold(const btRigidBody* body, float force);
    float reportThresholdOf(const btCollisionObject* body) const;  ///< +inf when not set
    int addTrigger(const HalfSpace& space, EBase* target);
    void removeTrigger(int id);

    struct TriggerEvent {
        EBase* target = nullptr;
        bool entered = false;
    };
    std::vector<TriggerEvent> crossedTriggers();
    std::vector<std::vector<ContactPointImpulse>> thresholdReports(float dt);

    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<btRigidBody*> dynamicBodies;  ///< in creation order
    std::unordered_map<const btCollisionObject*, float> reportThresholds;
    ContactThresholds thresholds;
    std::vector<Trigger> triggers;
    int nextTriggerId = 0;
    bool printReports = false;
};
