// A flight flown again from its keys on a course of its own, with no window and nothing drawn:
// the poses a ghost of it is drawn at, step by step, and how it ended. The same keys fly the same
// flight, so these are the poses the flight had when it was flown.
#pragma once

#include "race/Splits.h"
#include "world/CourseSimulation.h"
#include "replay/Replay.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

/// Where the ship's model is placed (its actor frame).
struct ShipPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct GhostFlight {
    bool won = false;
    uint64_t decidedAt = 0;    ///< the step that decided it; 0: undecided within the steps flown
    uint64_t courseSteps = 0;  ///< the course clock's steps when won
    uint64_t clockStart = 0;   ///< the step its clock started, the first with a movement key; 0: none
    /// The ship after each step, from the start (0) to the deciding step.
    std::vector<ShipPose> poses;
    /// Its splits at the checkpoints it reached, the finish's last when won.
    std::vector<Split> splits;

    /// The ship's distance down the course after each step of its clock, from where it stood when
    /// the clock started (0): the time it waited at the start is not counted, as on the clock.
    std::vector<float> distancesOnClock() const;
    /// The pose `fraction` of the way from step `step` − 1 to `step`, as the ship is drawn between
    /// steps. Past the last step the ghost stays where it ended.
    ShipPose poseAt(uint64_t step, float fraction) const;
    /// How opaque the ghost is drawn `fraction` of the way from step `step` − 1 to `step`: fully
    /// until its deciding step, then fading out over a second.
    float opacityAt(uint64_t step, float fraction) const;
};

/// Flies `runs` on course `number` in steps of 1/60 s until the flight is decided, at most
/// `stepLimit` steps; after the runs no key is held.
GhostFlight flyGhostFlight(const KeyRuns& runs, CourseModels models, uint64_t stepLimit,
                           uint32_t number = kFirstCourse);

/// The steps worth flying for a flight of these runs: the runs and 10 s more, at most 10 minutes.
uint64_t ghostStepLimit(const KeyRuns& runs);
