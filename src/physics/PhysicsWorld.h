// The one rigid-body world: gravity, the single material, the step with its contact and trigger
// reports, and the creation of the entities' actors from model geometry.
#pragma once

#include "core/EntityTransform.h"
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

class ContactListener;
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
    /// Builds the world; `announced` prints "ENGINE: initializing PhysX" (and its clean-up line
    /// later). Worlds flown on the side, such as the ghost's, are built quietly.
    explicit PhysicsWorld(bool announced = true);
    /// The world built anew, as at construction, for a new flight: every body must have gone.
    /// Nothing of the last flight (contact pairs, the solver's state) reaches the next.
    void rebuild();
    /// Prints "ENGINE: cleaning-up PhysX" when announced. Every actor must have gone before.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Keeps every moving body's pose as the start of the coming step, so that drawing can place
    /// the bodies between the start and the end of the last step. Call it before steering.
    void markStepStart();
    /// One step of `dt` seconds; contact and trigger reports are delivered before it returns.
    /// Skipped for dt ≤ 0 (and below Bullet's epsilon, where it would take no step but drop the
    /// forces). Report handlers must not remove bodies: mark the entity destroyed.
    void step(float dt);
    /// Seconds of the step under way (or of the last one); reports turn impulses into forces with it.
    float stepSeconds() const { return currentStepSeconds; }
    /// The pairs reported in the last step, in the order their listeners heard them.
    const std::vector<ContactReport>& lastReports() const { return reported; }

    /// The hull of the points; null when they span no volume.
    static std::unique_ptr<ConvexMesh> buildConvexMesh(const std::vector<btVector3>& points);
    /// The triangles of the points; null when an index is out of range or the list is not whole
    /// triangles.
    static std::unique_ptr<TriangleMesh> buildTriangleMesh(const std::vector<btVector3>& points,
                                                           const std::vector<uint32_t>& indices);

    /// A body of the hull scaled by the local scale, at the entity's actor pose, with the mass and
    /// inertia of the solid hull at `density`. `listener` receives its contact reports.
    DynamicActor createDynamicActor(const ConvexMesh& mesh, const EntityTransform& transform, float density,
                                    FilterWords filter, ContactListener* listener, Gravity gravity = Gravity::On);
    /// A fixed body of the mesh scaled by the local scale, at the entity's actor pose. `userData`
    /// receives its contact reports (null: none).
    StaticActor createStaticActor(const TriangleMesh& mesh, const EntityTransform& transform, FilterWords filter,
                                  ContactListener* userData);

    /// The Bullet world, for debug drawing and inspection.
    btDiscreteDynamicsWorld& dynamicsWorld() { return *world; }
    /// The half-spaces of the trigger planes, in creation order.
    std::vector<HalfSpace> triggerSpaces() const;
    /// While on, every contact report and trigger event is also printed as one "PHYSICS: " line.
    void setReportPrinting(bool on) { printReports = on; }

private:
    friend class DynamicActor;

    /// The Bullet objects and the step's settings, as at construction.
    void build();
    friend class StaticActor;

    struct Trigger {
        int id = 0;
        HalfSpace space;
        ContactListener* target = nullptr;
        std::map<const btCollisionObject*, bool> inside;  ///< per ship, at the last step's start
    };

    void addBody(btRigidBody* body, FilterWords filter, ContactListener* listener);
    /// The centre-of-mass transform the body had when the last step started.
    btTransform stepStartOf(const btRigidBody* body) const;
    void removeBody(btRigidBody* body);
    void setReportThreshold(const btRigidBody* body, float force);
    float reportThresholdOf(const btCollisionObject* body) const;  ///< +inf when not set
    int addTrigger(const HalfSpace& space, ContactListener* target);
    void removeTrigger(int id);

    struct TriggerEvent {
        ContactListener* target = nullptr;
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
    std::unordered_map<const btRigidBody*, btTransform> stepStarts;
    float currentStepSeconds = 0.0f;
    ContactThresholds thresholds;
    std::vector<Trigger> triggers;
    std::vector<ContactReport> reported;
    int nextTriggerId = 0;
    bool printReports = false;
    bool announced = true;
};
