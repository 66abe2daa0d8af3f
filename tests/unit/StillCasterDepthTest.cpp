// When the shadow pass keeps the depth of the casters that never move: at once when the light or
// the scene changes after standing still, when they stop after changing frame after frame, and for
// as long as both stay as they were kept.
#include "passes/StillCasterDepth.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// The light's matrix is a plain shift along x, so two keys are equal exactly when both numbers
// are.
StillCasterKey key(float lightX, uint64_t generation = 1) {
    return {glm::translate(glm::mat4(1.0f), glm::vec3(lightX, 0.0f, 0.0f)), generation};
}

// Both lists run in step: expected[i] is the plan for frames[i], so they need the same length.
struct PlanCase {
    std::string name;
    std::vector<StillCasterKey> frames;
    std::vector<ShadowPassPlan> expected;
};

void PrintTo(const PlanCase& planCase, std::ostream* out) { *out << planCase.name; }

using Plan = ShadowPassPlan;

class StillCasterDepthPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StillCasterDepthPlans, FollowTheFrames) {
    // One object sees all the frames of a case, because a plan depends on the keys that came
    // before it.
    StillCasterDepth depth;
    std::vector<Plan> plans;
    for (const StillCasterKey& frame : GetParam().frames) {
        plans.push_back(depth.plan(frame));
    }
    EXPECT_EQ(plans, GetParam().expected);
}

// A key equal to the kept one is copied. Otherwise the depth is kept anew if the key repeats the
// last frame's, or if the last frame itself had stood still; else everything is drawn. With lights
// 0, 0, 1, 2, 2, 2, the 1 follows a still frame and is kept, the first 2 follows a change and is
// drawn in full, the second 2 repeats and is kept, and the third is copied. Drawing in full leaves
// the kept depth intact, so lights 0, 1, 0 end in a copy. Keys are compared without tolerance: a
// shift of 1e-6 counts as a change.
INSTANTIATE_TEST_SUITE_P(
    Frames, StillCasterDepthPlans,
    ::testing::Values(
        PlanCase{"TheFirstFrameKeepsAndTheNextCopy",
                 {key(0), key(0), key(0), key(0)},
                 {Plan::KeepStillThenCopy, Plan::CopyKept, Plan::CopyKept, Plan::CopyKept}},
        PlanCase{"MovingEveryFrameKeepsOnlyAtTheStart",
                 {key(0), key(1), key(2), key(3)},
                 {Plan::KeepStillThenCopy, Plan::DrawAll, Plan::DrawAll, Plan::DrawAll}},
        PlanCase{"AJumpAfterStandingStillKeepsAtOnce",
                 {key(0), key(0), key(5), key(5), key(5)},
                 {Plan::KeepStillThenCopy, Plan::CopyKept, Plan::KeepStillThenCopy, Plan::CopyKept, Plan::CopyKept}},
        PlanCase{"StoppingAfterMovingKeepsOnTheSecondStillFrame",
                 {key(0), key(0), key(1), key(2), key(2), key(2)},
                 {Plan::KeepStillThenCopy, Plan::CopyKept, Plan::KeepStillThenCopy, Plan::DrawAll,
                  Plan::KeepStillThenCopy, Plan::CopyKept}},
        PlanCase{"ComingBackToTheKeptLightCopiesAtOnce",
                 {key(0), key(1), key(0), key(0)},
                 {Plan::KeepStillThenCopy, Plan::DrawAll, Plan::CopyKept, Plan::CopyKept}},
        PlanCase{"AnEntityJoiningOrLeavingDropsTheKeptDepth",
                 {key(0, 1), key(0, 1), key(0, 2), key(0, 2), key(0, 3), key(0, 4), key(0, 4)},
                 {Plan::KeepStillThenCopy, Plan::CopyKept, Plan::KeepStillThenCopy, Plan::CopyKept,
                  Plan::KeepStillThenCopy, Plan::DrawAll, Plan::KeepStillThenCopy}},
        PlanCase{"ALightAnEpsilonAwayIsAnotherLight",
                 {key(0), key(0), key(1e-6f), key(1e-6f)},
                 {Plan::KeepStillThenCopy, Plan::CopyKept, Plan::KeepStillThenCopy, Plan::CopyKept}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

}  // namespace
