// When the ghost first reached a distance down the course, and the gap that gives the player.
#include "race/GhostProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ReachCase {
    std::string name;
    std::vector<float> ghost;  ///< distance after each step, from step 0
    float distance;
    std::optional<double> step;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reaching : public testing::TestWithParam<ReachCase> {};

TEST_P(Reaching, IsTheFirstTimeTheGhostGotThatFar) {
    const ReachCase& c = GetParam();
    const std::optional<double> step = GhostProgress(c.ghost).stepReaching(c.distance);
    ASSERT_EQ(step.has_value(), c.step.has_value());
    if (c.step) {
        EXPECT_NEAR(*step, *c.step, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ghosts, Reaching,
    testing::Values(
        ReachCase{"OnAWholeStep", {0, 1, 2, 3}, 2.0f, 2.0},
        ReachCase{"BetweenSteps", {0, 1, 2, 3}, 1.5f, 1.5},
        ReachCase{"AtTheStart", {0, 1, 2, 3}, 0.0f, 0.0},
        ReachCase{"BehindTheStart", {0, 1, 2, 3}, -4.0f, 0.0},
        ReachCase{"NeverThatFar", {0, 1, 2, 3}, 3.5f, std::nullopt},
        ReachCase{"UnevenStep", {0, 4, 5}, 1.0f, 0.25},
        // Back from 2 to 1 and on: 1.5 was first passed on the way out; 2.5 only after the turn.
        ReachCase{"GoingBackReachesNothingNew", {0, 2, 1, 3}, 1.5f, 0.75},
        ReachCase{"OnAgainPastItsFarthest", {0, 2, 1, 3}, 2.5f, 2.5},
        ReachCase{"StandingStillAtItsFarthest", {0, 2, 1, 2, 3}, 2.0f, 1.0},
        // Past the finish the ghost stays where it crossed.
        ReachCase{"AlreadyPastTheFinish", {0, 150, 156, 156, 156}, 156.0f, 2.0},
        ReachCase{"NoGhostAtAll", {}, 0.0f, std::nullopt}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

TEST(Gap, IsPositiveBehindAndNegativeAhead) {
    const GhostProgress ghost({0, 1, 2, 3, 4});
    // The ghost was at 2 after two steps: the player there after three steps is a step behind.
    EXPECT_NEAR(*gapSteps(ghost, 3, 2.0f), 1.0, 1e-9);
    // The player at 3 after two steps got there a step before the ghost did.
    EXPECT_NEAR(*gapSteps(ghost, 2, 3.0f), -1.0, 1e-9);
    EXPECT_NEAR(*gapSteps(ghost, 2, 2.0f), 0.0, 1e-9);
    EXPECT_FALSE(gapSteps(ghost, 9, 5.0f).has_value()) << "beyond where the ghost ever was";
}

TEST(Gap, AgainstAGhostThatFinishedEarlier) {
    // The ghost crossed at step 2 and stays; the player reaches that point at step 10.
    const GhostProgress ghost({0, 100, 156, 156});
    EXPECT_NEAR(*gapSteps(ghost, 10, 156.0f), 8.0, 1e-9);
}

}  // namespace
