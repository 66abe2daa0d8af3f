// The flight's sounds as its steps call for them: the one-shots each step starts and how the
// thrusters' loops stand after it, from the keys held and what happened, step by step. It plays
// nothing and reads no clock, so the same steps give the same sounds at any frame rate.
#pragma once

#include "audio/AudioEngine.h"
#include "core/FlightEvents.h"

#include <cstdint>
#include <vector>

/// A loop's level after a step.
struct LoopLevel {
    float gain = 0.0f;
    float pitch = 1.0f;

    bool operator==(const LoopLevel& other) const { return gain == other.gain && pitch == other.pitch; }
};

/// How loud a hit that cost `damage` sounds, from 0 to 1: a graze (the least damage a reported
/// contact can do) is quiet, a ram loud.
float hitGain(float damage);

class FlightSounds {
public:
    /// Steps of a hit that follow another's sound add no sound of their own.
    static constexpr uint64_t kHitGapSteps = 6;
    /// The loss sting follows the explosion by this many steps.
    static constexpr uint64_t kStingDelaySteps = 45;

    /// The sounds step `record` starts, with the ship at `shipPosition` after it.
    std::vector<SoundCue> step(const StepRecord& record, const glm::vec3& shipPosition);
    /// The main thrust's hum after the last step: louder and higher while W or S is held.
    LoopLevel engine() const { return engineLevel; }
    /// The side thrusters' hiss after the last step, while A or D is held.
    LoopLevel sideHiss() const { return hissLevel; }
    /// A new flight: nothing of the last one goes on.
    void reset() { *this = FlightSounds(); }

private:
    /// Moves the loops a share of the way to where the keys want them, so they swell and fade.
    void followKeys(const MovementKeys& keys);

    MovementKeys lastKeys;
    bool shipGone = false;
    bool anyHit = false;
    uint64_t lastHitStep = 0;
    uint64_t stingStep = 0;  ///< 0: none due
    LoopLevel engineLevel{0.0f, kIdlePitch};
    LoopLevel hissLevel{0.0f, 1.0f};

    // The thrusters stay under the hits, which must be heard over them: the quietest hit is more
    // than twice as loud as the full thrust.
    static constexpr float kIdleGain = 0.07f;
    static constexpr float kIdlePitch = 0.8f;
    static constexpr float kThrustGain = 0.2f;
    static constexpr float kThrustPitch = 1.35f;
    static constexpr float kHissGain = 0.18f;
    /// Of the way left to the wanted level, each step: about a tenth of a second to settle.
    static constexpr float kFollowShare = 0.15f;
};
