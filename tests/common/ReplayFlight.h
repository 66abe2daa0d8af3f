// A replay flown on the level's physics alone, with chosen frame times.
#pragma once

#include "world/CourseSimulation.h"
#include "replay/Replay.h"

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// A frame as drawing saw it: the last step run, how far past it, and the poses drawn.
struct DrawnFrame {
    uint64_t step = 0;
    float fraction = 0.0f;
    bool shipAlive = false;
    std::vector<Transform> poses;  ///< the ship's first while it lasts, then the containers'
};

/// What a flight ended with after its last step.
struct FlightResult {
    uint64_t steps = 0;
    bool won = false;
    bool lost = false;
    uint64_t decidedAt = 0;
    float health = 0.0f;                  ///< the ship's, when decided
    bool shipAlive = false;
    btTransform shipPose;                 ///< after the last step, while the ship lasts
    std::vector<btTransform> containerPoses;
    std::vector<btVector3> shipPositions;  ///< after each step from 1 (index 0: the start), while the ship lasts
    std::vector<DrawnFrame> frames;
    int mostStepsInAFrame = 0;

    /// "GAME: decided at step <N> with health <H>" as the game prints it, or "" when undecided.
    std::string decidedLine() const;
};

/// Flies `runs` for `steps` physics steps of 1/60 s through the engine's step loop, frames of
/// `frameSeconds(i)` (i from 0), and the bodies read for drawing after every frame. `eachStep`
/// (if any) sees the course after every step. The course is course `number`, made of `models`
/// (none: the game's).
FlightResult flyReplay(const KeyRuns& runs, uint64_t steps, const std::function<double(uint64_t)>& frameSeconds,
                       const std::function<void(const CourseSimulation&)>& eachStep = nullptr,
                       const std::optional<CourseModels>& models = std::nullopt, uint32_t number = kFirstCourse);
