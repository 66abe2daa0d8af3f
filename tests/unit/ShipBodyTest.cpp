// The ship's body on its own: the steering of one physics step (thrust along its own axes, roll
// about its own long axis, the brake), and hits turned into damage by the step's length with the
// health fraction reported after every hit it survives.
#include "bodies/DynamicBodies.h"

#include "PhysicsTestSupport.h"
#include "assets/VulkanGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A unit cube at the ship's scale 0.2 and density 10: 0.2³ × 10.
constexpr float kMass = 0.08f;

// Corners at ±0.5 make sides of 1, so after the scale of 0.2 the hull's volume is 0.008 and kMass
// follows from the density.
GeometryData unitCube() {
    GeometryData cube;
    for (const btVector3& p : boxPoints({0.5f, 0.5f, 0.5f})) {
        cube.positions.push_back({p.x(), p.y(), p.z()});
    }
    return cube;
}

// Takes pointers to members, so a test names its keys instead of filling in a whole MovementKeys;
// a null `second` leaves one key held.
MovementKeys held(bool MovementKeys::*first, bool MovementKeys::*second = nullptr) {
    MovementKeys keys;
    keys.*first = true;
    if (second != nullptr) {
        keys.*second = true;
    }
    return keys;
}

class ShipSteering : public testing::Test {
protected:
    /// `steps` steps of `dt` with `keys` steering before each.
    void fly(const MovementKeys& keys, int steps, float dt = kStep) {
        // Steering comes before the step because thrust is a force: it shows in the velocity only
        // once the world has stepped over it.
        for (int i = 0; i < steps; ++i) {
            world.markStepStart();
            ship.steer(keys, dt);
            world.step(dt);
        }
    }

    // The world must be declared before the ship: members are built in this order and destroyed in
    // reverse, so the ship has its world for its whole life.
    PhysicsWorld world;
    ShipBody ship{world, unitCube(), "cube.obj"};
};

TEST_F(ShipSteering, HasTheMassOfItsScaledHull) { EXPECT_NEAR(ship.actor.mass(), kMass, 1e-6f); }

TEST_F(ShipSteering, ThrustIsTheStepTimesAThousandAlongTheShipsOwnAxis) {
    // 16.67 N on 0.08 kg is 208.3 m/s², which over one step of 1/60 s gives about 3.472 m/s.
    fly(held(&MovementKeys::w), 1);
    // 1000/60 N over 1/60 s.
    EXPECT_NEAR(ship.actor.linearVelocity().x(), 1000.0f * kStep / kMass * kStep, 1e-4f);
    // Zero here also rules out gravity, which would show after a single step.
    EXPECT_NEAR(ship.actor.linearVelocity().y(), 0.0f, 1e-6f);
    EXPECT_NEAR(ship.actor.linearVelocity().z(), 0.0f, 1e-6f);
}

TEST_F(ShipSteering, SidewaysThrustFollowsTheRoll) {
    // A quarter turn about +X takes the ship's own +Z to world −Y.
    const int quarterTurnSteps = 94;  // ≈ (π/2) / (1/60) steps of 1 rad/s
    // 94 steps turn 1.5667 rad, just short of π/2, so a sideways thrust gives about −3.472 m/s in
    // y and still 0.014 in z.
    fly(held(&MovementKeys::e), quarterTurnSteps);
    const btScalar angle = ship.actor.globalPose().getRotation().getAngle();
    // An assertion that ends the test, since the expected velocities below are worked out from
    // this measured angle.
    ASSERT_NEAR(angle, quarterTurnSteps * kStep, 1e-4f);
    fly(held(&MovementKeys::d), 1);
    const btVector3 v = ship.actor.linearVelocity();
    const float expected = 1000.0f * kStep / kMass * kStep;
    EXPECT_NEAR(v.y(), -expected * std::sin(angle), 1e-3f);
    EXPECT_NEAR(v.z(), expected * std::cos(angle), 1e-3f);
    EXPECT_NEAR(v.x(), 0.0f, 1e-5f);
}

struct CancelCase {
    std::string name;
    MovementKeys keys;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class OppositeKeys : public ShipSteering, public testing::WithParamInterface<CancelCase> {};

TEST_P(OppositeKeys, CancelEachOther) {
    const btTransform start = ship.actor.globalPose();
    fly(GetParam().keys, 30);
    // Compared exactly: opposite thrusts must sum to nothing, while one left uncancelled would add
    // about 3.47 m/s at each of the 30 steps.
    EXPECT_EQ(ship.actor.linearVelocity(), btVector3(0, 0, 0));
    // A quaternion and its negative are the same rotation, hence the magnitude of the dot product.
    EXPECT_NEAR(std::abs(ship.actor.globalPose().getRotation().dot(start.getRotation())), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, OppositeKeys,
                         testing::Values(CancelCase{"ForwardAndBack", held(&MovementKeys::w, &MovementKeys::s)},
                                         CancelCase{"LeftAndRight", held(&MovementKeys::a, &MovementKeys::d)},
                                         CancelCase{"BothRolls", held(&MovementKeys::q, &MovementKeys::e)}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(ShipSteering, RollingForOneSecondTurnsMinusOneRadianAboutTheOwnAxisInPlace) {
    // Placed away from the origin, so that a roll about the world's X axis instead of the ship's
    // own would move it and fail the distance check.
    ship.actor.setGlobalPose(btTransform(btQuaternion::getIdentity(), btVector3(1, 2, 3)));
    fly(held(&MovementKeys::q), 60);
    const btQuaternion rotation = ship.actor.globalPose().getRotation();
    const btQuaternion expected(btVector3(1, 0, 0), -1.0f);
    EXPECT_NEAR(rotation.angleShortestPath(expected), 0.0f, 1e-3f);
    EXPECT_NEAR(ship.actor.globalPose().getOrigin().distance(btVector3(1, 2, 3)), 0.0f, 1e-5f);
}

struct BrakeCase {
    std::string name;
    float speed;
    float dt;
    float after;
};

void PrintTo(const BrakeCase& c, std::ostream* os) { *os << c.name; }

class Brake : public ShipSteering, public testing::WithParamInterface<BrakeCase> {};

// The brake changes the velocity within steer itself, so it is measured without stepping the
// world.
TEST_P(Brake, TakesFiveUnitsOfSpeedPerSecondAndStopsBelowOneStepsShare) {
    const BrakeCase& c = GetParam();
    // Diagonal, so that the brake must act along the motion, not per axis.
    const btVector3 direction = btVector3(3, 0, 4) / 5;
    ship.actor.setLinearVelocity(direction * c.speed);
    ship.steer(held(&MovementKeys::space), c.dt);
    EXPECT_NEAR(ship.actor.linearVelocity().length(), c.after, 1e-4f);
    // A stopped ship has no direction, and a zero vector cannot be normalized.
    if (c.after > 0) {
        EXPECT_NEAR(ship.actor.linearVelocity().normalized().dot(direction), 1.0f, 1e-5f);
    }
}

// One step's share is 5 · dt: 0.0833 at 1/60 s, so 0.05 stops while 0.09 keeps 0.0067; at 0.1 s
// the share is 0.5 and even 0.4 stops.
INSTANTIATE_TEST_SUITE_P(Speeds, Brake,
                         testing::Values(BrakeCase{"SlowStops", 0.05f, kStep, 0.0f},
                                         BrakeCase{"FastSlows", 10.0f, kStep, 10.0f - 5.0f / 60.0f},
                                         BrakeCase{"JustAboveTheShare", 0.09f, kStep, 0.09f - 5.0f / 60.0f},
                                         BrakeCase{"LongStepStopsMore", 0.4f, 0.1f, 0.0f}),
                         [](const testing::TestParamInfo<BrakeCase>& info) { return info.param.name; });

class ShipHits : public ShipSteering {
protected:
    void SetUp() override {
        ship.onHealthFraction = [this](float fraction) { fractions.push_back(fraction); };
        ship.health.onDeath = [this] { ++deaths; };
        // Its length turns a reported impulse into a force: 2.0 over 0.01 s is 200.
        world.step(0.01f);  // the step the reports come from
    }
    std::vector<float> fractions;
    int deaths = 0;
};

TEST_F(ShipHits, TakeTheMeanForceOverTheStepAndReportTheHealthFraction) {
    // Capture has to begin before the hit, which prints its line at once.
    testing::internal::CaptureStdout();
    ship.onCollision(2.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player pawn collided with something with force: 200\n");
    // 200 of damage from a full 10000 leaves 9800, the fraction 0.98 expected next.
    EXPECT_FLOAT_EQ(ship.health.current(), 9800.0f);
    EXPECT_EQ(fractions, std::vector<float>{0.98f}) << "the HUD's gauge hears of the hit";
    EXPECT_EQ(deaths, 0);
}

TEST_F(ShipHits, ALastHitKillsWithoutAFractionUpdate) {
    // The hit of 1.5 over 0.01 s does 150, more than the 100 left, so health must end at exactly 0
    // and not at −50.
    ship.health.setCurrent(100.0f);
    testing::internal::CaptureStdout();
    ship.onCollision(1.5f);
    // The text is not checked here, but the capture must still be ended.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ship.health.current(), 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(fractions.empty());
}

}  // namespace
