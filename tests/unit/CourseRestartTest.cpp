// A course started over flies exactly as a fresh one: the same keys decide at the same step with
// the same health and leave the ship in the same pose, bit for bit, after any flight before it.
#include "GeneratedModels.h"
#include "world/CourseSimulation.h"
#include "replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

namespace {

constexpr uint64_t kStepLimit = 1200;
constexpr float kStep = 1.0f / 60.0f;

struct Ending {
    uint64_t decidedAt = 0;
    float health = 0.0f;
    btTransform shipPose;
    size_t containers = 0;
};

bool sameBits(const Ending& a, const Ending& b) {
    const btQuaternion ra = a.shipPose.getRotation(), rb = b.shipPose.getRotation();
    return a.decidedAt == b.decidedAt && std::memcmp(&a.health, &b.health, sizeof(float)) == 0 &&
           std::memcmp(&a.shipPose.getOrigin(), &b.shipPose.getOrigin(), 3 * sizeof(btScalar)) == 0 &&
           std::memcmp(&ra, &rb, 4 * sizeof(btScalar)) == 0 && a.containers == b.containers;
}

std::ostream& operator<<(std::ostream& os, const Ending& e) {
    const btVector3& p = e.shipPose.getOrigin();
    return os << "step " << e.decidedAt << ", health " << e.health << ", ship at (" << p.x() << ", " << p.y() << ", "
              << p.z() << "), " << e.containers << " containers";
}

/// Flies `runs` until decided (or `limit` steps) and a few steps on, as the game goes on after.
Ending fly(CourseSimulation& course, const KeyRuns& runs, uint64_t limit = kStepLimit) {
    KeyPlayback playback(runs);
    while (course.decidedAt() == 0 && course.steps() < limit) {
        course.step(playback.next(), kStep);
    }
    for (int i = 0; i < 30 && course.ship() != nullptr; ++i) {
        course.step(playback.next(), kStep);
    }
    Ending ending{course.decidedAt(), course.healthWhenDecided(), btTransform::getIdentity(), course.containerCount()};
    if (course.ship() != nullptr) {
        ending.shipPose = course.ship()->actor.globalPose();
    }
    return ending;
}

KeyRuns committed(const std::string& name) {
    const auto runs = loadReplayFile(std::string(VORN_REPLAY_DIR) + "/" + name);
    EXPECT_TRUE(runs.has_value()) << name;
    return runs.value_or(KeyRuns{});
}

/// The step the game printed for the recording, in its "# GAME: decided at step N ..." comment.
uint64_t decidedStepInFile(const std::string& name) {
    std::ifstream file(std::string(VORN_REPLAY_DIR) + "/" + name);
    const std::string prefix = "# GAME: decided at step ";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoull(line.substr(prefix.size()));
        }
    }
    return 0;
}

struct RestartCase {
    std::string name;
    std::string flight;  ///< flown to its end, then again after restarts
    std::string before;  ///< flown part of the way first, then the course restarts
    uint64_t beforeSteps;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class Restart : public testing::TestWithParam<RestartCase> {};

TEST_P(Restart, FliesAsAFreshCourse) {
    const RestartCase& c = GetParam();
    const KeyRuns flight = committed(c.flight);

    CourseSimulation fresh(generatedCourseModels(), true);
    const Ending first = fly(fresh, flight);
    EXPECT_EQ(first.decidedAt, decidedStepInFile(c.flight)) << "the step the game printed when it was recorded";

    CourseSimulation course(generatedCourseModels(), true);
    fly(course, committed(c.before), c.beforeSteps);
    for (int round = 1; round <= 3; ++round) {
        course.restart();
        EXPECT_EQ(course.steps(), 0u);
        EXPECT_EQ(course.decidedAt(), 0u);
        const Ending again = fly(course, flight);
        EXPECT_TRUE(sameBits(again, first)) << "after restart " << round << ": " << again << "; fresh: " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flights, Restart,
    testing::Values(RestartCase{"WonAfterALoss", "won.replay", "lost.replay", kStepLimit},
                    RestartCase{"WonAfterHalfAWin", "won.replay", "won.replay", 400},
                    RestartCase{"LostAfterAWin", "lost.replay", "won.replay", kStepLimit}),
    [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

}  // namespace
