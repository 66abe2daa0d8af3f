/*
 * Flies recorded keys through a private course simulation in one go, then answers where and how
 * visibly to draw the ghost from the stored result. The key playback feeds the clock and the
 * simulation, whose ship position and clock reading feed the splits. Element k of `poses` is the
 * ship after k steps, and the lookups rely on that indexing.
 */
#include "race/GhostFlight.h"

#include "race/CourseClock.h"
#include "core/StepAccumulator.h"
#include "physics/BulletConversions.h"

#include <algorithm>

namespace {

constexpr uint64_t kStepsAfterRuns = 600;       // a replay drifts on with no key held
constexpr uint64_t kLongestGhostSteps = 36000;  // 10 minutes: flown at start, so kept bounded
constexpr float kFadeSteps = 60.0f;              // past its finish the ghost fades out in a second

ShipPose shipPoseOf(const ShipBody& ship) {
    const btTransform pose = ship.actor.globalPose();
    return {toGlm(pose.getOrigin()), toGlm(pose.getRotation())};
}

}  // namespace

std::vector<float> GhostFlight::distancesOnClock() const {
    std::vector<float> along;
    // Without a start, `clockStart` - 1 below would wrap around.
    if (clockStart == 0 || clockStart > poses.size()) {
        return along;
    }
    along.reserve(poses.size() - clockStart + 1);
    // The course runs along +X.
    for (size_t step = clockStart - 1; step < poses.size(); ++step) {
        along.push_back(poses[step].position.x);
    }
    return along;
}

ShipPose GhostFlight::poseAt(uint64_t step, float fraction) const {
    if (poses.empty()) {
        return {};
    }
    const uint64_t last = poses.size() - 1;
    // Step 0 has no earlier pose to blend from, and steps past the end hold the last pose.
    if (step == 0 || step > last) {
        return poses[std::min(step, last)];
    }
    const ShipPose& from = poses[step - 1];
    const ShipPose& to = poses[step];
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    return {glm::mix(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t)};
}

float GhostFlight::opacityAt(uint64_t step, float fraction) const {
    // Negative before the deciding step, which the clamp turns into full opacity; decided at 100,
    // step 130 gives 1 - 30/60 = 0.5.
    const float past = static_cast<float>(step) + fraction - static_cast<float>(decidedAt);
    return std::clamp(1.0f - past / kFadeSteps, 0.0f, 1.0f);
}

uint64_t ghostStepLimit(const KeyRuns& runs) {
    uint64_t steps = kStepsAfterRuns;
    for (const KeyRun& run : runs) {
        steps += run.steps;
        // Runs of 300 and 500 steps give 1400; reaching the cap ends the sum early.
        if (steps >= kLongestGhostSteps) {
            return kLongestGhostSteps;
        }
    }
    return steps;
}

GhostFlight flyGhostFlight(const KeyRuns& runs, CourseModels models, uint64_t stepLimit, uint32_t number) {
    CourseSimulation course(models, true, number);
    KeyPlayback playback(runs);
    CourseClock clock;
    SplitClock splits;
    GhostFlight flight;
    const auto stepSeconds = static_cast<float>(StepAccumulator::kStepSeconds);
    // The start pose makes element 0, and gives back() something to repeat if the ship is lost in
    // the first step.
    flight.poses.push_back(shipPoseOf(*course.ship()));
    while (course.decidedAt() == 0 && course.steps() < stepLimit) {
        const MovementKeys keys = playback.next();
        // The clock is told the number of the step about to run, hence the + 1 before the
        // simulation advances.
        clock.step(course.steps() + 1, keys);
        course.step(keys, stepSeconds);
        // As the player's splits are taken: after the step, on the clock through it.
        splits.step(clock.steps(), course.shipDistance());
        // A destroyed ship stays where it was last seen.
        flight.poses.push_back(course.ship() != nullptr ? shipPoseOf(*course.ship()) : flight.poses.back());
    }
    flight.decidedAt = course.decidedAt();
    flight.won = course.won();
    if (clock.started()) {
        flight.clockStart = clock.firstStep();
    }
    if (flight.won) {
        // The clock must stop before its steps are taken as the course time, which finish() then
        // needs.
        clock.stop(flight.decidedAt);
        flight.courseSteps = clock.steps();
        splits.finish(flight.courseSteps);
    }
    flight.splits = splits.splits();
    return flight;
}
