// A step in which the ship crosses the finish and loses the last of its health is won, and the
// course time follows it, wherever the step is flown: on the course itself, in the game's flight,
// in the ghost's flight and in the replay tool's. The course here is made of boxes: a heavy ship
// that holds W from the first step, tiny containers it cannot be hurt by, and a station that is a
// single wall just past the finish, which the ship rams in the step that crosses the finish.
#include "ReplayFlight.h"
#include "app/SteppedFlight.h"
#include "assets/VulkanGeometry.h"
#include "race/CourseTime.h"
#include "race/GhostFlight.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr uint64_t kLimit = 2000;

/// A box of the given half extents about the origin, as 12 triangles.
GeometryData boxModel(glm::vec3 half) {
    GeometryData box;
    for (int i = 0; i < 8; ++i) {
        box.positions.push_back({i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    }
    box.indices = {0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 4, 5, 0, 5, 1,
                   2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    return box;
}

/// A wall across the course at world x = `x`. The station stands turned a quarter about +Y at
/// (70, -5, 0), so its local z is the world's x − 70.
GeometryData wallAcrossTheCourseAt(float x) {
    GeometryData wall;
    const float z = x - 70.0f;
    wall.positions = {{-30, -30, z}, {30, -30, z}, {30, 30, z}, {-30, 30, z}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    return wall;
}

struct BoxCourse {
    /// Scaled by 0.2 as the ship is: 2 x 1 x 1 m, 20 kg at the ship's density.
    GeometryData ship = boxModel({5.0f, 2.5f, 2.5f});
    GeometryData container = boxModel({0.1f, 0.1f, 0.1f});
    GeometryData station;

    explicit BoxCourse(float wallX) : station(wallAcrossTheCourseAt(wallX)) {}
    CourseModels models() const { return {ship, container, station}; }
};

const KeyRuns kHoldW = {KeyRun{static_cast<uint32_t>(kLimit), MovementKeys{true}}};

FlightDecision flyToTheDecision(CourseSimulation& course) {
    MovementKeys keys;
    keys.w = true;
    while (!course.decision().decided() && course.steps() < kLimit) {
        course.step(keys, kStep);
    }
    return course.decision();
}

/// The ship's front: its half length before its centre.
constexpr float kShipHalfLength = 1.0f;

class FinishAndDeath : public testing::Test {
protected:
    void SetUp() override {
        // Without the wall in the way (it stands far beyond), the ship crosses the finish unhurt:
        // the step every flight below decides in. The finish is tested on where the ship is when a
        // step starts, so the step before it carried the front past x = 155.
        const BoxCourse open(400.0f);
        CourseSimulation course(open.models(), true);
        MovementKeys keys;
        keys.w = true;
        float front = 0.0f;
        while (!course.decision().decided() && course.steps() < kLimit) {
            front = course.ship()->actor.globalPose().getOrigin().x() + kShipHalfLength;
            course.step(keys, kStep);
        }
        ASSERT_EQ(course.decision().outcome, Outcome::Won);
        ASSERT_FLOAT_EQ(course.decision().health, 10000.0f);
        finishStep = course.decision().step;
        // The wall where the front is as the finish step starts: that step finds the ship in it
        // (and no step before it does, as contacts reach only millimetres further than the hull).
        ASSERT_GT(front, 155.1f) << "too close to the finish for the wall to be only there";
        rammed = std::make_unique<BoxCourse>(front);
    }

    std::unique_ptr<BoxCourse> rammed;
    uint64_t finishStep = 0;
};

TEST_F(FinishAndDeath, TheCourseDecidesAWinWithTheHealthGone) {
    CourseSimulation course(rammed->models(), true);
    const FlightDecision decision = flyToTheDecision(course);
    EXPECT_EQ(decision.outcome, Outcome::Won);
    EXPECT_EQ(decision.step, finishStep);
    EXPECT_EQ(decision.health, 0.0f) << "the crash took the last of the health in the finish step";
    EXPECT_EQ(course.ship(), nullptr) << "the ship is destroyed all the same";
    EXPECT_TRUE(course.won());
    EXPECT_FALSE(course.lost());
}

TEST_F(FinishAndDeath, TheGameSaysTheWinAndTheCourseTime) {
    CourseSimulation course(rammed->models(), true);
    std::ostringstream out;
    SteppedFlight flight(course, out, true);
    flight.replay(kHoldW);
    flight.start(TimeTrialOptions{});
    for (int frame = 0; frame < 2000 && !flight.decision().decided(); ++frame) {
        flight.advance(kStep, MovementKeys{});
    }
    const std::string steps = std::to_string(finishStep);
    EXPECT_NE(out.str().find("GAME: you won\nGAME: decided at step " + steps + " with health 0\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("GAME: you lost"), std::string::npos) << out.str();
    // The clock ran from the first step, which held W.
    EXPECT_NE(out.str().find("GAME: course time " + formatCourseTime(finishStep) + "\n"), std::string::npos)
        << out.str();
    ASSERT_TRUE(flight.timeTrial().lastWin().has_value());
    EXPECT_EQ(flight.timeTrial().lastWin()->courseSteps, finishStep);
}

TEST_F(FinishAndDeath, TheGhostsFlightIsAWin) {
    const GhostFlight ghost = flyGhostFlight(kHoldW, rammed->models(), kLimit);
    EXPECT_TRUE(ghost.won);
    EXPECT_EQ(ghost.decidedAt, finishStep);
    EXPECT_EQ(ghost.courseSteps, finishStep);
}

TEST_F(FinishAndDeath, TheReplayToolSaysAWin) {
    const FlightResult result = flyReplay(
        kHoldW, finishStep + 10, [](uint64_t) { return 1.0 / 60.0; }, nullptr, rammed->models());
    EXPECT_TRUE(result.won);
    EXPECT_FALSE(result.lost);
    EXPECT_EQ(result.decidedLine(), "GAME: decided at step " + std::to_string(finishStep) + " with health 0");
}

}  // namespace
