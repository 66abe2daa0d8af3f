/*
 * Advances a Bullet world by single steps and turns its contact manifolds and trigger tests into
 * listener calls. Model geometry becomes hulls and triangle meshes first, then actors that own
 * their bodies, while the world keeps raw pointers to them in lists and maps keyed by body
 * address. A step tests the triggers, simulates, groups contact impulses by pair of actors, and
 * only then calls the listeners. Filter words and listeners travel in Bullet's user fields,
 * written when a body is added and read back during the scans. Bodies must be removed before the
 * world is rebuilt.
 */
#include "physics/PhysicsWorld.h"

#include "Utils.h"
#include "physics/ContactListener.h"
#include "physics/BulletConversions.h"
#include "physics/ConvexHull.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace {

const char* const kUnit = "PhysicsWorld";

// The one material of every body, statics included.
constexpr btScalar kFriction = 0.5f;
// All bodies share these coefficients, so averaging a pair gives 0.6 again, where Bullet's product
// would give 0.36; friction likewise stays 0.5 rather than 0.25.
constexpr btScalar kRestitution = 0.6f;
// Below this closing speed contacts do not bounce (0.2 × the 10 m/s speed scale).
constexpr btScalar kRestitutionVelocityThreshold = 2.0f;
// An angular damping of 0.05 per second: Bullet scales by (1 − d)^dt, so d = 1 − e^−0.05.
const btScalar kAngularDamping = 1.0f - std::exp(-0.05f);
// Hulls touch within this distance; the default 0.04 leaves a visible gap against walls.
constexpr btScalar kHullMargin = 0.01f;
// Share of a penetration that the contact removes per step (Bullet's default 0.2 pushes
// overlapping bodies out about four times slower).
constexpr btScalar kPenetrationErp = 0.8f;
// Penetrations deeper than this are removed by moving the bodies (split impulse) rather than by
// giving them velocity. At the default 0.04 the strong correction above leaves a container pushed
// out of a wall drifting at about 1 m/s; at the hull margin, about 0.4 m/s.
constexpr btScalar kSplitImpulseDepth = 0.01f;

btScalar averagedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) / 2;
}

btScalar averagedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) / 2;
}

// Reads back the two words that addBody stored in the body's user indices.
FilterWords filterOf(const btCollisionObject* body) { return {body->getUserIndex(), body->getUserIndex2()}; }

// The cast from void* is exact because addBody stores the pointer as a ContactListener*, not as a
// derived type. Null for a body without a listener.
ContactListener* listenerOf(const btCollisionObject* body) {
    return static_cast<ContactListener*>(body->getUserPointer());
}

// All static bodies count as one actor, so a body's contacts with any of them sum together.
const void* actorOf(const btCollisionObject* body) { return body->isStaticObject() ? nullptr : body; }

// What a body is, for the printed reports.
const char* labelOf(const btCollisionObject* body) {
    if (body->isStaticObject()) {
        return "station";
    }
    return filterOf(body).word0 == playerFilterData.word0 ? "ship" : "container";
}

}  // namespace

PhysicsWorld::PhysicsWorld(bool announced) : announced(announced) {
    if (announced) {
        std::cout << "ENGINE: initializing PhysX" << std::endl;
    }
    build();
}

// Used by the constructor and by rebuild. The order matters: the world receives raw pointers to
// the four helpers and owns none of them, so they must exist first and outlive it.
void PhysicsWorld::build() {
    collisionConfiguration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(collisionConfiguration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      collisionConfiguration.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    btContactSolverInfo& solverInfo = world->getSolverInfo();
    solverInfo.m_restitutionVelocityThreshold = kRestitutionVelocityThreshold;
    solverInfo.m_erp2 = kPenetrationErp;
    solverInfo.m_splitImpulse = 1;
    // Negative because Bullet measures penetration as a negative distance: a contact at -0.02 is
    // corrected by split impulse, one at -0.005 through velocity.
    solverInfo.m_splitImpulsePenetrationThreshold = -kSplitImpulseDepth;
    // Bullet multiplies the two bodies' coefficients by default.
    gCalculateCombinedFrictionCallback = averagedFriction;
    // Both callbacks are Bullet globals, so they affect every Bullet world in the process, not
    // just this one.
    gCalculateCombinedRestitutionCallback = averagedRestitution;
}

void PhysicsWorld::rebuild() {
    // Triggers are held here and not as Bullet objects, so the collision object count alone would
    // miss them.
    if (!dynamicBodies.empty() || !triggers.empty() || world->getNumCollisionObjects() != 0) {
        vornReportFatalError("the physics world was rebuilt with bodies still in it", kUnit, __LINE__);
    }
    // In reverse order of their making: each uses the ones made before it.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    collisionConfiguration.reset();
    reportThresholds.clear();
    stepStarts.clear();
    currentStepSeconds = 0.0f;
    // Starting afresh also forgets which pairs exceeded before. Their keys are body addresses,
    // which new bodies may reuse.
    thresholds = ContactThresholds();
    nextTriggerId = 0;
    build();
}

PhysicsWorld::~PhysicsWorld() {
    if (announced) {
        std::cout << "ENGINE: cleaning-up PhysX" << std::endl;
    }
}

// Triggers are tested on the poses before the simulation, so a crossing caused by this step's
// movement is reported by the next call. Contact listeners are called before trigger listeners.
void PhysicsWorld::step(float dt) {
    // Bullet would take no step below its epsilon yet clear the forces, and the damage of a report
    // is divided by dt.
    reported.clear();
    // The negated comparison also rejects NaN. A rejected step has already emptied `reported`, but
    // leaves applied forces and trigger states as they were.
    if (!(dt >= SIMD_EPSILON) || !std::isfinite(dt)) {
        return;
    }
    currentStepSeconds = dt;
    const std::vector<TriggerEvent> triggered = crossedTriggers();
    world->stepSimulation(dt, 0);  // exactly one step of dt
    // Collected first, so handlers see no half-scanned world.
    const std::vector<std::vector<ContactPointImpulse>> reports = thresholdReports(dt);
    // Both loops run over local copies, so a handler may remove bodies or triggers without
    // disturbing them. The listeners themselves must stay alive until the loops end.
    for (const auto& report : reports) {
        notifyRunningSums(report);
    }
    for (const TriggerEvent& event : triggered) {
        if (printReports) {
            std::cout << "PHYSICS: trigger: the ship " << (event.entered ? "entered" : "left") << " the finish"
                      << std::endl;
        }
        event.target->onTrigger();
    }
}

// Records centre-of-mass transforms, not actor poses. step does not do this itself, so it has to
// be called before the step whose start is wanted.
void PhysicsWorld::markStepStart() {
    for (const btRigidBody* body : dynamicBodies) {
        stepStarts[body] = body->getCenterOfMassTransform();
    }
}

btTransform PhysicsWorld::stepStartOf(const btRigidBody* body) const {
    // A body added since the last mark has no record; its current transform stands in, so
    // interpolating from it yields no movement.
    const auto found = stepStarts.find(body);
    return found == stepStarts.end() ? body->getCenterOfMassTransform() : found->second;
}

std::vector<HalfSpace> PhysicsWorld::triggerSpaces() const {
    std::vector<HalfSpace> spaces;
    for (const Trigger& trigger : triggers) {
        spaces.push_back(trigger.space);
    }
    return spaces;
}

// Compares each ship's state with the one stored by the previous call and updates it, so it should
// run once per step. Outside, inside, inside, outside gives one event on the second call and one
// on the fourth.
std::vector<PhysicsWorld::TriggerEvent> PhysicsWorld::crossedTriggers() {
    std::vector<TriggerEvent> crossed;
    for (Trigger& trigger : triggers) {
        for (const btRigidBody* body : dynamicBodies) {
            if (filterOf(body).word0 != playerFilterData.word0) {
                continue;
            }
            // Hull points are stored in the centre-of-mass frame, so the body transform places them.
            const auto* hull = static_cast<const btConvexHullShape*>(body->getCollisionShape());
            // The unscaled points are already the real size, because createDynamicActor applies
            // the scale before adding them. The hull margin is left out of the test.
            const bool inside = anyPointInside(trigger.space, hull->getUnscaledPoints(), hull->getNumPoints(),
                                               body->getCenterOfMassTransform());
            // A body seen for the first time starts as false, so a ship created inside the trigger
            // reports entering.
            bool& wasInside = trigger.inside[body];
            if (inside != wasInside && trigger.target != nullptr) {
                crossed.push_back({trigger.target, inside});
            }
            wasInside = inside;
        }
    }
    return crossed;
}

// Works in two passes: the first sums impulses per pair of actors, the second builds point lists
// for just the pairs that finishStep returns. The manifold pointers hold because nothing steps or
// removes bodies in between.
std::vector<std::vector<ContactPointImpulse>> PhysicsWorld::thresholdReports(float dt) {
    std::map<ContactThresholds::PairKey, std::vector<const btPersistentManifold*>> manifoldsOfPair;
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Bullet keeps manifolds for nearby bodies that do not touch. Skipping them lets the pair
        // re-arm, and guarantees that a stored manifold has a contact point 0 for the printed
        // report.
        if (manifold->getNumContacts() == 0 || !reportsContacts(filterOf(a), filterOf(b))) {
            continue;
        }
        // This sum covers every point of the manifold, while the report below stops at 16 points
        // per pair.
        float impulse = 0.0f;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            impulse += manifold->getContactPoint(p).m_appliedImpulse;
        }
        const auto key = ContactThresholds::makeKey(actorOf(a), actorOf(b));
        thresholds.add(key, impulse, reportThresholdOf(a), reportThresholdOf(b));
        manifoldsOfPair[key].push_back(manifold);
    }

    std::vector<std::vector<ContactPointImpulse>> reports;
    // Must run even when no pair was added, since it also ends the step for pairs that have lost
    // contact.
    for (const auto& key : thresholds.finishStep(dt)) {
        std::vector<ContactPointImpulse> points;
        float sum = 0.0f;
        btVector3 weighted(0, 0, 0);
        btVector3 firstPoint(0, 0, 0);
        for (const btPersistentManifold* manifold : manifoldsOfPair[key]) {
            // The limit spans all manifolds of the pair: with five manifolds of four points each,
            // the fifth contributes nothing.
            for (int p = 0; p < manifold->getNumContacts() && points.size() < kMaxReportedContactPoints; ++p) {
                const btManifoldPoint& contact = manifold->getContactPoint(p);
                points.push_back({listenerOf(manifold->getBody0()), listenerOf(manifold->getBody1()),
                                  contact.m_appliedImpulse});
                sum += points.back().impulse;
                weighted += contact.getPositionWorldOnB() * contact.m_appliedImpulse;
                if (points.size() == 1) {
                    firstPoint = contact.getPositionWorldOnB();
                }
            }
        }
        if (!points.empty()) {
            // The impulse-weighted mean: impulses 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. With
            // a zero sum the first point is used, avoiding a division by zero.
            const btVector3 at = sum > 0.0f ? weighted / sum : firstPoint;
            reported.push_back({points.front().first, points.front().second, sum, toGlm(at)});
        }
        if (printReports && !manifoldsOfPair[key].empty()) {
            const btPersistentManifold* first = manifoldsOfPair[key].front();
            const btVector3 at = first->getContactPoint(0).getPositionWorldOnB();
            std::cout << "PHYSICS: contact report: " << labelOf(first->getBody0()) << " / "
                      << labelOf(first->getBody1()) << ", " << points.size() << " points, impulse " << sum
                      << " at (" << at.x() << ", " << at.y() << ", " << at.z() << ")" << std::endl;
        }
        reports.push_back(std::move(points));
    }
    return reports;
}

// Infinity leaves the other body's threshold as the smaller one; if neither has one, no finite sum
// can exceed it.
float PhysicsWorld::reportThresholdOf(const btCollisionObject* body) const {
    const auto found = reportThresholds.find(body);
    return found == reportThresholds.end() ? std::numeric_limits<float>::infinity() : found->second;
}

// Keeps only the hull's corners, so a cube's eight corners plus its centre give eight vertices.
// Null when the points enclose no volume.
std::unique_ptr<ConvexMesh> PhysicsWorld::buildConvexMesh(const std::vector<btVector3>& points) {
    std::vector<btVector3> vertices = convexHullVertices(points);
    if (vertices.empty()) {
        return nullptr;
    }
    return std::make_unique<ConvexMesh>(ConvexMesh{std::move(vertices)});
}

std::unique_ptr<TriangleMesh> PhysicsWorld::buildTriangleMesh(const std::vector<btVector3>& points,
                                                              const std::vector<uint32_t>& indices) {
    // Indices are checked here because createStaticActor hands them to Bullet unchecked. With four
    // points the highest valid index is 3.
    if (indices.empty() || indices.size() % 3 != 0) {
        return nullptr;
    }
    for (uint32_t index : indices) {
        if (index >= points.size()) {
            return nullptr;
        }
    }
    return std::make_unique<TriangleMesh>(TriangleMesh{points, indices});
}

DynamicActor PhysicsWorld::createDynamicActor(const ConvexMesh& mesh, const EntityTransform& transform, float density,
                                              FilterWords filter, ContactListener* listener, Gravity gravity) {
    // Scaling comes before the mass properties because volume depends on it: a scale of 2 on each
    // axis makes the body eight times as heavy.
    const btVector3 scale = toBullet(transform.local.scale);
    std::vector<btVector3> scaled;
    scaled.reserve(mesh.vertices.size());
    for (const btVector3& v : mesh.vertices) {
        scaled.push_back(v * scale);
    }
    const HullMassProperties solid = hullMassProperties(scaled);
    // Also catches a zero scale. It matters because Bullet treats a body of mass 0 as static.
    if (solid.volume <= 0) {
        vornReportFatalError("a dynamic actor's convex hull has no volume", kUnit, __LINE__);
    }
    if (!(density > 0) || !std::isfinite(density)) {
        vornReportFatalError("a dynamic actor needs a positive density", kUnit, __LINE__);
    }
    const btScalar mass = density * solid.volume;

    DynamicActor actor;
    actor.world = this;
    actor.principal = solid.principal;
    // The body sits at its centre of mass with its principal axes; the shape's points follow.
    const btTransform toPrincipal = solid.principal.inverse();
    actor.shape = std::make_unique<btConvexHullShape>();
    for (const btVector3& v : scaled) {
        // False skips recomputing the bounding box for each point; recalcLocalAabb does it once
        // below, after the margin it includes is set.
        actor.shape->addPoint(toPrincipal * v, false);
    }
    actor.shape->setMargin(kHullMargin);
    actor.shape->recalcLocalAabb();
    actor.shape->initializePolyhedralFeatures();

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, actor.shape.get(), solid.inertiaPerMass * mass);
    // The actor pose times the principal frame gives the body's pose; going back to the actor pose
    // needs the inverse of `principal`.
    info.m_startWorldTransform = actorPose(transform) * solid.principal;
    info.m_linearDamping = 0;
    info.m_angularDamping = kAngularDamping;
    actor.rigidBody = std::make_unique<btRigidBody>(info);
    // Replaces every flag: this also drops the gyroscopic term, which the written behaviour lacks.
    actor.rigidBody->setFlags(gravity == Gravity::Off ? BT_DISABLE_WORLD_GRAVITY : 0);
    if (gravity == Gravity::Off) {
        // The flag only keeps addRigidBody from giving the body the world's gravity, so it must be
        // set before addBody; this call sets the body's own gravity to zero.
        actor.rigidBody->setGravity(btVector3(0, 0, 0));
    }
    // Spinning containers would otherwise fall asleep within seconds and stop.
    actor.rigidBody->setActivationState(DISABLE_DEACTIVATION);
    addBody(actor.rigidBody.get(), filter, listener);
    // The body lives on the heap, so this pointer stays valid when the returned actor is moved.
    // removeBody takes it out again.
    dynamicBodies.push_back(actor.rigidBody.get());
    return actor;
}

StaticActor PhysicsWorld::createStaticActor(const TriangleMesh& mesh, const EntityTransform& transform,
                                            FilterWords filter, ContactListener* userData) {
    StaticActor actor;
    actor.world = this;
    actor.pose = actorPose(transform);
    actor.userData = userData;
    const btVector3 scale = toBullet(transform.local.scale);
    actor.mesh = std::make_unique<btTriangleMesh>();
    for (const btVector3& p : mesh.points) {
        // False appends without merging equal points, so the mesh's indices keep matching the
        // vertices.
        actor.mesh->findOrAddVertex(p * scale, false);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        actor.mesh->addTriangleIndices(static_cast<int>(mesh.indices[i]), static_cast<int>(mesh.indices[i + 1]),
                                       static_cast<int>(mesh.indices[i + 2]));
    }
    // The shape builds its tree in the constructor, so all triangles must be in place by now. It
    // refers to the mesh without owning it; the actor keeps both.
    actor.addBody(std::make_unique<btBvhTriangleMeshShape>(actor.mesh.get(), true), actor.pose, filter);
    return actor;
}

void PhysicsWorld::addBody(btRigidBody* body, FilterWords filter, ContactListener* listener) {
    body->setFriction(kFriction);
    body->setRestitution(kRestitution);
    body->setUserPointer(listener);
    body->setUserIndex(filter.word0);
    body->setUserIndex2(filter.word1);
    // Bullet's default groups: every pair collides, whatever the filter words.
    world->addRigidBody(body);
}

void PhysicsWorld::removeBody(btRigidBody* body) {
    // Also frees the body's contact manifolds.
    world->removeRigidBody(body);
    // Each record keyed by this address is dropped, or a later body allocated there would inherit
    // its threshold, step start and trigger state.
    dynamicBodies.erase(std::remove(dynamicBodies.begin(), dynamicBodies.end(), body), dynamicBodies.end());
    reportThresholds.erase(body);
    stepStarts.erase(body);
    thresholds.forget(body);
    // A removed ship reports no leaving.
    for (Trigger& trigger : triggers) {
        trigger.inside.erase(body);
    }
}

// A force, not an impulse: 600 at a step of 1/60 s is exceeded by a summed impulse above 10. A
// second call replaces the first.
void PhysicsWorld::setReportThreshold(const btRigidBody* body, float force) { reportThresholds[body] = force; }

// The id stays valid when other triggers are removed, unlike a position in the vector. With a null
// target, crossings are tracked but no event is raised.
int PhysicsWorld::addTrigger(const HalfSpace& space, ContactListener* target) {
    Trigger trigger;
    trigger.id = nextTriggerId++;
    trigger.space = space;
    trigger.target = target;
    triggers.push_back(std::move(trigger));
    return triggers.back().id;
}

void PhysicsWorld::removeTrigger(int id) {
    // An unknown id removes nothing. A ship inside a removed trigger gets no leaving event.
    triggers.erase(std::remove_if(triggers.begin(), triggers.end(), [id](const Trigger& t) { return t.id == id; }),
                   triggers.end());
}
