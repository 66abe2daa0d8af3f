// The world as the game drives it: one step per frame, gravity per body, spin without sleep,
// the filter words deciding reports (never collisions), the ship's locks, the finish half-space
// on the ship's hull, skipped empty steps, and entities destroyed by a report.
#include "GeneratedModels.h"
#include "PhysicsTestSupport.h"
#include "bodies/Health.h"
#include "bodies/StaticBodies.h"
#include "physics/BulletConversions.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Steps small scenes at 60 Hz and checks the velocities and poses left behind and the reports that
// probe entities collected. Contacts add to a probe's list of forces and trigger crossings to its
// counter, so a test can compare them before and after a step. Filters, thresholds, locks and
// starting velocities are set before the first step they are meant to affect. Each test declares
// the world before its probes and actors, so the actors are destroyed first and the world last.
// Later tests add the station's walls and finish, then cover skipped steps and the removal of a
// destroyed container.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kShipThreshold = 100.0f;

std::vector<btVector3> modelPoints(const std::string& name) { return toPhysicsPoints(generatedModelGeometry(name)); }

// The planes in these tests face along their local +X with the solid behind them. Half a turn
// about Y faces one towards −X, which puts the solid on the side of larger x.
glm::quat aboutY(float radians) { return glm::angleAxis(radians, glm::vec3(0, 1, 0)); }
// A turn of −π/2 about Z takes +X to −Y, so such a plane faces down and is solid above.
glm::quat aboutZ(float radians) { return glm::angleAxis(radians, glm::vec3(0, 0, 1)); }

TEST(PhysicsWorld, PrintsItsStartAndCleanUpLines) {
    // The inner block ends the world's life before the capture is read, so the clean-up line is
    // part of the text compared.
    testing::internal::CaptureStdout();
    { PhysicsWorld world; }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ENGINE: initializing PhysX\nENGINE: cleaning-up PhysX\n");
}

struct GravityCase {
    std::string name;
    Gravity gravity;
    // Given as a positive speed downwards; the test negates it for y.
    float fallSpeedAfterOneSecond;
};

void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }

class BodyGravity : public testing::TestWithParam<GravityCase> {};

TEST_P(BodyGravity, IsDecidedBeforeTheBodyIsAddedAndStays) {
    PhysicsWorld world;
    DynamicActor box = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 1.0f, obstacleFilterData, nullptr,
                                 GetParam().gravity);
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
    }
    // Sixty steps of 9.81 / 60 add up to 9.81 m/s. The narrow tolerance also shows that no linear
    // damping eats into the fall.
    EXPECT_NEAR(box.linearVelocity().y(), -GetParam().fallSpeedAfterOneSecond, 1e-3f);
    // Bullet hands its own gravity to a body when it is added unless the body is flagged against
    // it, so this reads what the body kept after the steps.
    EXPECT_NEAR(box.body()->getGravity().y(), -GetParam().fallSpeedAfterOneSecond, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, BodyGravity,
                         testing::Values(GravityCase{"Off", Gravity::Off, 0.0f},
                                         GravityCase{"WorldGravity", Gravity::On, 9.81f}),
                         [](const testing::TestParamInfo<GravityCase>& info) { return info.param.name; });

TEST(PhysicsWorld, ContainersKeepSpinningAboutAFixedAxisAndSlowAtTheAngularDamping) {
    PhysicsWorld world;
    DynamicActor container = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(modelPoints("container")),
                                                      placedAt(glm::vec3(0.0f), 0.4f), 1.0f, obstacleFilterData,
                                                      nullptr, Gravity::Off);
    // Off every principal axis of the long box, where a gyroscopic term would turn the axis.
    const btVector3 spin(0.3f, 0.7f, 0.5f);
    container.setAngularVelocity(spin);
    // Ten seconds, well past the two seconds after which Bullet by default puts slow bodies to
    // sleep; this spin of about 0.91 rad/s is under its default limit of 1.
    for (int i = 0; i < 600; ++i) {
        world.step(kDt);
    }
    // Damping 0.05 per second: ω *= 1 − 0.05·dt per step.
    const float expected = spin.length() * std::pow(1.0f - 0.05f * kDt, 600.0f);
    const btVector3 after = container.angularVelocity();
    EXPECT_NEAR(after.length(), expected, 0.005f * expected) << "still spinning after 10 s: no sleep";
    // A cosine of 0.9999 allows the axis to wander by about 0.8 degrees.
    EXPECT_GT(after.normalized().dot(spin.normalized()), 0.9999f) << "the spin axis stays put";
    EXPECT_LT(container.linearVelocity().length(), 1e-6f);
}

TEST(PhysicsWorld, AContainerStartingHalfInAWallIsPushedOutQuicklyAndDriftsSlowly) {
    PhysicsWorld world;
    // The box far below only gives the actor a mesh; the plane added next is what the container
    // meets.
    StaticActor ceiling = createStaticBox(world, {1, 1, 1}, {0, -100, 0}, obstacleFilterData, nullptr);
    ceiling.addPlane({0, 2, 0}, aboutZ(-glm::pi<float>() / 2));  // solid from y = 2 up
    // 1.04 high: half of it inside the ceiling, spinning as the level's containers do.
    DynamicActor container = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(modelPoints("container")),
                                                      placedAt(glm::vec3(0, 2, 0), 0.4f), 1.0f, obstacleFilterData,
                                                      nullptr, Gravity::Off);
    container.setAngularVelocity({0.3f, 0.7f, 0.5f});
    int stepsToGetOut = 0;
    // 0.52 is half the container's height, so the loop runs until its top, starting at 2.52, is
    // within 0.05 of the ceiling. The turn in these few steps is small enough to ignore, and the
    // limit of 100 ends the loop if the container stays stuck.
    while (container.globalPose().getOrigin().y() + 0.52f > 2.05f && stepsToGetOut < 100) {
        world.step(kDt);
        ++stepsToGetOut;
    }
    // Bullet's defaults take 16 steps here and leave it drifting at over 1 m/s.
    EXPECT_LE(stepsToGetOut, 5);
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
    }
    // Leaving in five steps means moving about 0.47 m in 1/12 s, over 5 m/s on average. This check
    // makes sure that speed is not kept as momentum.
    EXPECT_LT(container.linearVelocity().length(), 0.6f);
}

// Container is a free body, while Wall is a plane added to a static actor and StationMesh is the
// static actor's own triangles.
enum class Target { Container, Wall, StationMesh };

struct FilterCase {
    std::string name;
    FilterWords mover;
    Target target;
    FilterWords targetWords;
    bool moverReported;
    bool targetReported;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class ContactFilter : public testing::TestWithParam<FilterCase> {};

// A 10 kg box at 5 m/s meets the target's face at x = 1.5, far above the threshold.
TEST_P(ContactFilter, DecidesReportsWhileEveryPairCollides) {
    const FilterCase& c = GetParam();
    PhysicsWorld world;
    ProbeEntity moverProbe, targetProbe;
    DynamicActor mover = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 10.0f, c.mover, &moverProbe);
    // The threshold sits on the mover in every case, so only the filter can keep a pair quiet.
    mover.setContactReportThreshold(kShipThreshold);
    // The faces start 1 m apart and close by 0.083 m per step, so the hit comes about 12 steps
    // into the 60.
    mover.setLinearVelocity({5, 0, 0});
    // Both handles start empty and outlive the switch, so the target built in one of its branches
    // is still there for the steps.
    DynamicActor container;
    StaticActor fixed;
    switch (c.target) {
        case Target::Container:
            container = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(2, 0, 0), 10.0f, c.targetWords, &targetProbe);
            break;
        case Target::Wall:
            // The mesh has obstacle words and a probe, yet the wall rows expect silence even from
            // a ship: a plane added to the actor does not report on the mesh's words.
            fixed = createStaticBox(world, {1, 1, 1}, {0, -50, 0}, obstacleFilterData, &targetProbe);
            fixed.addPlane({1.5f, 0, 0}, aboutY(glm::pi<float>()));  // solid from x = 1.5 on
            break;
        case Target::StationMesh:
            // No entity is attached, so the mover can be told of this hit while the target's probe
            // stays empty.
            fixed = createStaticBox(world, {0.5f, 0.5f, 0.5f}, {2, 0, 0}, c.targetWords, nullptr);
            break;
    }

    int reportingSteps = 0;
    for (int i = 0; i < 60; ++i) {
        // Comparing the total before and after counts a step once, even when both probes were told
        // in it.
        const size_t before = moverProbe.forces.size() + targetProbe.forces.size();
        world.step(kDt);
        reportingSteps += moverProbe.forces.size() + targetProbe.forces.size() > before ? 1 : 0;
    }

    EXPECT_EQ(!moverProbe.forces.empty(), c.moverReported);
    EXPECT_EQ(!targetProbe.forces.empty(), c.targetReported);
    // The boxes can stay in contact for several steps, but only the step where the contact begins
    // may report.
    EXPECT_EQ(reportingSteps, c.moverReported ? 1 : 0) << "one report per hit: the rising edge";
    if (c.targetReported) {
        EXPECT_EQ(moverProbe.forces, targetProbe.forces) << "both entities get the same running sums";
    }
    // A container is pushed along, so its present position is read. For the fixed targets, 2.0 is
    // the face at 1.5 plus half a box.
    const float targetX = c.target == Target::Container ? container.globalPose().getOrigin().x() : 2.0f;
    // Touching boxes have their origins 1.0 apart; 0.9 leaves room for slight penetration.
    EXPECT_LT(mover.globalPose().getOrigin().x(), targetX - 0.9f) << "the mover did not pass through";
    // Two equal masses that meet without any bounce would share the 5 m/s as 2.5 each, which is
    // the limit here.
    EXPECT_LT(mover.linearVelocity().x(), 2.5f) << "the mover was stopped or thrown back";
}

// A report needs one side with player words and the other with obstacle words. The two container
// pairs show that obstacle against obstacle stays quiet although the threshold is set.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactFilter,
    testing::Values(
        FilterCase{"ShipAgainstContainer", playerFilterData, Target::Container, obstacleFilterData, true, true},
        FilterCase{"ContainerAgainstContainer", obstacleFilterData, Target::Container, obstacleFilterData, false, false},
        FilterCase{"ShipAgainstWall", playerFilterData, Target::Wall, noFilterData, false, false},
        FilterCase{"ContainerAgainstWall", obstacleFilterData, Target::Wall, noFilterData, false, false},
        FilterCase{"ShipAgainstStationMesh", playerFilterData, Target::StationMesh, obstacleFilterData, true, false},
        FilterCase{"ContainerAgainstStationMesh", obstacleFilterData, Target::StationMesh, obstacleFilterData, false,
                   false}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(PhysicsWorld, ALightTouchStaysBelowTheShipsThreshold) {
    PhysicsWorld world;
    ProbeEntity shipProbe;
    DynamicActor ship = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 10.0f, playerFilterData, &shipProbe);
    ship.setContactReportThreshold(kShipThreshold);
    DynamicActor container = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(1.05f, 0, 0), 10.0f, obstacleFilterData,
                                       nullptr);
    // The gap of 0.05 m closes after about 30 steps. Losing the whole 10 kg × 0.1 m/s in a single
    // step would be 60 N, still under the threshold of 100.
    ship.setLinearVelocity({0.1f, 0, 0});
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
    }
    // Proves that contact took place; without it, an empty list of reports would say nothing about
    // the threshold.
    EXPECT_GT(container.linearVelocity().x(), 0.01f) << "they touched";
    EXPECT_TRUE(shipProbe.forces.empty());
}

TEST(PhysicsWorld, TheShipsOrientationSurvivesAnOffCentreHit) {
    PhysicsWorld world;
    DynamicActor ship = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 10.0f, playerFilterData, nullptr);
    ship.lockRotation();
    // Raised by 0.6, so the faces overlap by only 0.4 in y and the push passes beside both
    // centres, trying to turn the ship as well.
    DynamicActor container = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(2, 0.6f, 0), 1.0f, obstacleFilterData,
                                       nullptr);
    ship.setLinearVelocity({5, 0, 0});
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
    }
    EXPECT_GT(container.angularVelocity().length(), 0.1f) << "the hit was off-centre";
    EXPECT_NEAR(std::abs(ship.globalPose().getRotation().dot(btQuaternion::getIdentity())), 1.0f, 1e-6f);
    // An exact comparison on purpose: the lock has to leave no spin at all, not just a small one.
    EXPECT_EQ(ship.angularVelocity(), btVector3(0, 0, 0));
}

// The station as the game builds it: its mesh, five walls and the finish.
struct Station {
    explicit Station(PhysicsWorld& world, ContactListener* entity)
        : actor(createMeshActor(world, generatedModelAsLoaded("space_station_modules"), "space_station_modules",
                                stationTransform())) {
        addStationBounds(actor, entity);
    }
    StaticActor actor;
};

/// The solid half-spaces of the world's wall bodies, in world coordinates.
std::vector<HalfSpace> wallSpaces(PhysicsWorld& world) {
    std::vector<HalfSpace> walls;
    const btCollisionObjectArray& objects = world.dynamicsWorld().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // Triangle meshes and other shapes are passed over. The finish does not turn up here
        // either, as it is a trigger space the world lists separately.
        if (objects[i]->getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE) {
            walls.push_back(halfSpaceBehindPlane(objects[i]->getWorldTransform()));
        }
    }
    return walls;
}

// The normal points out of the solid, and the boundary counts as inside. For the finish, with
// normal (−1, 0, 0) and offset −155, x = 155.01 gives −155.01 ≤ −155 and is inside, while x =
// 154.99 is not.
bool inside(const HalfSpace& space, const btVector3& point) { return space.normal.dot(point) <= space.offset; }

struct BoundCase {
    const char* name;
    btVector3 solid;  ///< a point just beyond the bound
    btVector3 open;   ///< the point just inside the course across from it
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class StationBounds : public testing::TestWithParam<BoundCase> {};

// The course runs along +X from x = -2 to the finish at x = 155, with y between -7 and 2 and z
// between -10 and 10: each bound is solid a hair beyond it and open a hair before, by one wall only.
TEST_P(StationBounds, CloseTheCourseWhereTheLevelSaysAndTheFinishLiesAtItsFarEnd) {
    PhysicsWorld world;
    ProbeEntity stationProbe;
    Station station(world, &stationProbe);
    const std::vector<HalfSpace> walls = wallSpaces(world);
    // Stops here on a wrong count, since the totals below mean something only for the full set of
    // walls.
    ASSERT_EQ(walls.size(), 5u);
    const std::vector<HalfSpace> finish = world.triggerSpaces();
    // Guards the finish[0] reads further down.
    ASSERT_EQ(finish.size(), 1u);

    const BoundCase& c = GetParam();
    int solidWalls = 0;
    for (const HalfSpace& wall : walls) {
        solidWalls += inside(wall, c.solid) ? 1 : 0;
        EXPECT_FALSE(inside(wall, c.open)) << "a wall closes the course inside it";
    }
    // The row's name selects what is expected, so renaming the Finish row would turn its checks
    // round. No wall stands behind the finish, which leaves the ship free to fly through.
    EXPECT_EQ(solidWalls, std::string(c.name) == "Finish" ? 0 : 1);
    EXPECT_EQ(inside(finish[0], c.solid), std::string(c.name) == "Finish");
    EXPECT_FALSE(inside(finish[0], c.open));
}

// Each pair straddles its bound by 0.01 on either side. The side, floor and ceiling rows sit at x
// = 40, away from both the start and the finish.
INSTANTIATE_TEST_SUITE_P(
    Course, StationBounds,
    testing::Values(BoundCase{"Start", {-2.01f, 0, 0}, {-1.99f, 0, 0}},
                    BoundCase{"Floor", {40, -7.01f, 0}, {40, -6.99f, 0}},
                    BoundCase{"Ceiling", {40, 2.01f, 0}, {40, 1.99f, 0}},
                    BoundCase{"Left", {40, 0, -10.01f}, {40, 0, -9.99f}},
                    BoundCase{"Right", {40, 0, 10.01f}, {40, 0, 9.99f}},
                    BoundCase{"Finish", {155.01f, 0, 0}, {154.99f, 0, 0}}),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

DynamicActor createShip(PhysicsWorld& world, ContactListener* entity, const glm::vec3& position = glm::vec3(0.0f)) {
    DynamicActor ship = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(modelPoints("spaceship")),
                                                 placedAt(position, 0.2f), 10.0f, playerFilterData, entity, Gravity::Off);
    ship.lockRotation();
    ship.setContactReportThreshold(kShipThreshold);
    return ship;
}

TEST(PhysicsWorld, TheShipAtItsStartTouchesNothingOnTheLongFirstStep) {
    PhysicsWorld world;
    ProbeEntity stationProbe, shipProbe;
    Station station(world, &stationProbe);
    DynamicActor ship = createShip(world, &shipProbe);
    world.step(2.5f);  // the first frame spans the whole start-up
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
    }
    EXPECT_TRUE(shipProbe.forces.empty());
    EXPECT_EQ(stationProbe.triggers, 0);
    btDispatcher* dispatcher = world.dynamicsWorld().getDispatcher();
    // Bullet may keep a manifold for a pair whose bounding boxes overlap though the shapes do not
    // touch, so the contacts are counted and not the manifolds.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        EXPECT_EQ(dispatcher->getManifoldByIndexInternal(i)->getNumContacts(), 0);
    }
    // A ship that began inside something would have been pushed away from the origin.
    EXPECT_LT(ship.globalPose().getOrigin().length(), 1e-6f);
}

// The finish is the half-space x ≥ 155; the ship's nose reaches ahead of its origin.
class FinishTrigger : public testing::Test {
protected:
    // Finds the foremost hull point along x, scaled by the same 0.2 as the ship. The margins used
    // by these tests are 0.05, so a reach above 0.5 keeps the origin clearly short of the finish
    // while the nose is across.
    void SetUp() override {
        for (const btVector3& p : modelPoints("spaceship")) {
            noseReach = std::max(noseReach, 0.2f * p.x());
        }
        ASSERT_GT(noseReach, 0.5f);
    }

    /// Ship position with the nose `margin` past the finish (negative: short of it).
    glm::vec3 noseAcross(float margin) const { return {155.0f - noseReach + margin, 0, 0}; }
    // Moves the ship by setting its pose, with no velocity, so each step tests exactly the margin
    // asked for.
    void placeShip(float margin) {
        ship.setGlobalPose(btTransform(btQuaternion::getIdentity(), toBullet(noseAcross(margin))));
    }

    // Members are destroyed in reverse order, so the world has to stay above the actors that live
    // in it.
    PhysicsWorld world;
    ProbeEntity stationProbe;
    // A far-away mesh keeps the station's own geometry out of these cases.
    StaticActor finish = createStaticBox(world, {1, 1, 1}, {0, -100, 0}, obstacleFilterData, nullptr);
    // The ship has no entity of its own; crossings are told to the entity given with the trigger
    // plane.
    DynamicActor ship = createShip(world, nullptr);
    float noseReach = 0.0f;
};

TEST_F(FinishTrigger, ReportsTheNoseEnteringAndLeavingButNotAContainer) {
    // The game's finish, on a mesh far from the course.
    finish = world.createStaticActor(*PhysicsWorld::buildTriangleMesh(boxPoints({1, 1, 1}, {0, -100, 0}), {0, 1, 2}),
                                     stationTransform(), obstacleFilterData, nullptr);
    addStationBounds(finish, &stationProbe);
    // Already beyond the finish from the first step, yet the first expected count is 0, so a body
    // with obstacle words is not counted.
    DynamicActor container = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(160, 0, 0), 1.0f, obstacleFilterData,
                                       nullptr);
    ASSERT_LT(noseAcross(0.05f).x, 155.0f) << "the origin stays short of the finish";

    // Short, across, still across, short, across: entering and leaving each add one and staying
    // adds nothing, which gives 0, 1, 1, 2, 3.
    const float margins[] = {-0.05f, 0.05f, 0.05f, -0.05f, 0.05f};
    const int reportsAfter[] = {0, 1, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        placeShip(margins[i]);
        world.step(kDt);
        EXPECT_EQ(stationProbe.triggers, reportsAfter[i]) << "step " << i + 1;
    }

    // Released while its nose is across the finish, so a tracker that still remembered it would
    // count a leaving on the next step.
    ship.release();
    world.step(kDt);
    world.step(kDt);
    EXPECT_EQ(stationProbe.triggers, 3) << "a removed ship neither leaves nor enters";
}

TEST_F(FinishTrigger, TestsThePoseAtTheStartOfTheStep) {
    finish.addTriggerPlane({155, 0, 0}, aboutY(glm::pi<float>()), &stationProbe);
    placeShip(-0.05f);
    // From −0.05 the first step ends at +0.05. That step saw the pose before the move and stays
    // quiet, and the second one reports.
    ship.setLinearVelocity({6, 0, 0});  // 0.1 per step: across by the end of the first
    world.step(kDt);
    EXPECT_EQ(stationProbe.triggers, 0);
    world.step(kDt);
    EXPECT_EQ(stationProbe.triggers, 1);
}

struct SkippedStepCase {
    const char* name;
    float dt;
};

class SkippedStep : public testing::TestWithParam<SkippedStepCase> {};

TEST_P(SkippedStep, MovesNothingReportsNothingAndKeepsTheForce) {
    PhysicsWorld world;
    ProbeEntity stationProbe;
    StaticActor finish = createStaticBox(world, {1, 1, 1}, {0, -100, 0}, obstacleFilterData, nullptr);
    // The box spans x from −0.5 to 0.5 and so overlaps this half-space from the outset; a step
    // that really ran would report at once.
    finish.addTriggerPlane({0, 0, 0}, aboutY(glm::pi<float>()), &stationProbe);  // x ≥ 0
    // Gravity is on so that a step wrongly taken would also show up as a fall.
    DynamicActor ship = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 10.0f, playerFilterData, nullptr,
                                  Gravity::On);
    // Bullet adds forces up until they are cleared, so a skipped step must not clear this one.
    ship.applyCentralForce({60, 0, 0});

    world.step(GetParam().dt);
    EXPECT_EQ(stationProbe.triggers, 0);
    EXPECT_EQ(ship.linearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(ship.globalPose().getOrigin(), btVector3(0, 0, 0));

    world.step(kDt);
    EXPECT_EQ(stationProbe.triggers, 1);
    // 60 N on 10 kg for 1/60 s gives 0.1 m/s. A lost force would leave 0.
    EXPECT_NEAR(ship.linearVelocity().x(), 60.0f / 10.0f * kDt, 1e-5f) << "the force waited for a real step";
    EXPECT_NEAR(ship.linearVelocity().y(), -9.81f * kDt, 1e-5f);
}

// One nanosecond is positive, so a test for dt ≤ 0 would not skip it, and NaN fails every ordered
// comparison.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SkippedStep,
                         testing::Values(SkippedStepCase{"Zero", 0.0f}, SkippedStepCase{"MinusDt", -kDt},
                                         SkippedStepCase{"OneNanosecond", 1e-9f},
                                         SkippedStepCase{"NaN", std::numeric_limits<float>::quiet_NaN()}),
                         [](const testing::TestParamInfo<SkippedStepCase>& info) { return info.param.name; });

// A container that takes force ÷ frame time as damage and marks itself destroyed at zero; weak
// enough for any reported hit.
class FragileContainer : public ContactListener {
public:
    FragileContainer() {
        health.setCurrent(100.0f);
        // The callback holds this object's address, so the container must stay where it was built:
        // a copy would mark the original as destroyed.
        health.onDeath = [this] { destroyed = true; };
    }
    // At the threshold of 100 the damage is already 100 × 60 = 6000, against a health of 100.
    void onCollision(float force) override {
        ++collisions;
        health.damage(force / kDt);
    }

    Health health;
    int collisions = 0;
    bool destroyed = false;
};

TEST(PhysicsWorld, AContainerDestroyedByAReportIsRemovedAfterTheStepAndTheWorldStepsOn) {
    PhysicsWorld world;
    ProbeEntity shipProbe;
    FragileContainer fragile;
    DynamicActor ship = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 10.0f, playerFilterData, &shipProbe);
    ship.setContactReportThreshold(kShipThreshold);
    DynamicActor container = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(2, 0, 0), 1.0f, obstacleFilterData,
                                       &fragile);
    ship.setLinearVelocity({10, 0, 0});

    // Stays at −1 if no hit destroys the container, which the assertion after the loop catches.
    int removedAtStep = -1;
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
        // As the scene walk does: after the step, never inside a report.
        if (fragile.destroyed && container.exists()) {
            // Once released the container no longer exists, so the condition above lets this run a
            // single time.
            container.release();
            removedAtStep = i;
        }
    }
    ASSERT_GE(removedAtStep, 0) << "the hit destroyed the container";
    EXPECT_EQ(fragile.health.current(), 0.0f);
    // The container stood at x = 2. The ship meets it after about 6 steps and, ten times as heavy,
    // keeps most of its 10 m/s for the rest of the second.
    EXPECT_GT(ship.globalPose().getOrigin().x(), 5.0f) << "the ship flew on through where it was";
    const int collisionsAtRemoval = fragile.collisions;
    world.step(kDt);
    // One more step after the removal must not reach the entity again, although the entity itself
    // is still alive.
    EXPECT_EQ(fragile.collisions, collisionsAtRemoval);
}

}  // namespace
