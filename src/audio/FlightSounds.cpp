/*
 * Turns each physics step's keys and events into one-shot sound cues and smoothed loop levels. A
 * step compares the keys with those of the step before, picks out the hardest hit, answers the
 * other events, and then moves the engine and hiss levels towards what the keys ask for. The
 * ship's destruction sets a flag that silences key bursts and lets both loops fade. Steps must
 * come in order, since key edges, hit spacing and the delayed sting all rest on state kept between
 * calls.
 */
#include "audio/FlightSounds.h"

#include <algorithm>
#include <cmath>

namespace {

/// The least damage a reported contact does: its impulse over the step is above 100 N.
constexpr float kGrazeDamage = 100.0f;
/// A hundred times that, and more, is as loud as a hit gets.
constexpr float kDecadesToLoudest = 2.0f;
constexpr float kQuietestHit = 0.45f;

// Both keys together still count as rolling, unlike the thrust pairs below.
bool rolling(const MovementKeys& keys) { return keys.q || keys.e; }
/// Opposite keys cancel, as their forces do.
bool mainThrust(const MovementKeys& keys) { return keys.w != keys.s; }
bool sideThrust(const MovementKeys& keys) { return keys.a != keys.d; }

float approach(float from, float to, float share) { return from + (to - from) * share; }

}  // namespace

// Loudness grows with the logarithm of the damage: 1000 is one decade above 100, half of the two,
// so 0.45 + 0.55 * 0.5 = 0.725.
float hitGain(float damage) {
    // Negated so that a NaN also lands here.
    if (!(damage > kGrazeDamage)) {
        return kQuietestHit;
    }
    const float decades = std::log10(damage / kGrazeDamage) / kDecadesToLoudest;
    return std::clamp(kQuietestHit + (1.0f - kQuietestHit) * decades, kQuietestHit, 1.0f);
}

std::vector<SoundCue> FlightSounds::step(const StepRecord& record, const glm::vec3& shipPosition) {
    std::vector<SoundCue> cues;
    if (!shipGone) {
        // Swapping one roll key for the other without a gap gives no second burst.
        if (rolling(record.keys) && !rolling(lastKeys)) {
            cues.push_back({Sound::RollBurst, shipPosition, 0.7f});
        }
        if (record.keys.space && !lastKeys.space) {
            cues.push_back({Sound::BrakeWhoosh, shipPosition, 0.8f});
        }
    }
    // One hit a step, the hardest, and none again until the gap has passed.
    const FlightEvent* hardest = nullptr;
    for (const FlightEvent& event : record.events) {
        if (event.kind == FlightEvent::Kind::ShipHit && (hardest == nullptr || event.damage > hardest->damage)) {
            hardest = &event;
        }
    }
    // A hit inside the gap is dropped, not postponed, and does not extend the gap.
    if (hardest != nullptr && (!anyHit || record.step >= lastHitStep + kHitGapSteps)) {
        cues.push_back({Sound::Impact, hardest->position, hitGain(hardest->damage)});
        anyHit = true;
        lastHitStep = record.step;
    }
    for (const FlightEvent& event : record.events) {
        switch (event.kind) {
            case FlightEvent::Kind::ShipHit: break;
            case FlightEvent::Kind::ContainerDestroyed: cues.push_back({Sound::Crunch, event.position, 1.0f}); break;
            case FlightEvent::Kind::ShipDestroyed:
                cues.push_back({Sound::Explosion, event.position, 1.0f});
                shipGone = true;
                stingStep = record.step + kStingDelaySteps;
                break;
            case FlightEvent::Kind::Finish:
                cues.push_back({event.newBest ? Sound::BrightChime : Sound::Chime, event.position, 1.0f});
                break;
        }
    }
    // Zero means no sting is pending; the match is exact, so a skipped step number would lose it.
    if (stingStep != 0 && record.step == stingStep) {
        SoundCue sting{Sound::LossSting};
        sting.atListener = true;
        cues.push_back(sting);
        stingStep = 0;
    }
    lastKeys = record.keys;
    // Runs after the events, so the loops begin to fade in the very step that destroys the ship.
    followKeys(record.keys);
    return cues;
}

void FlightSounds::followKeys(const MovementKeys& keys) {
    const bool thrust = !shipGone && mainThrust(keys);
    const float engineGain = shipGone ? 0.0f : thrust ? kThrustGain : kIdleGain;
    engineLevel.gain = approach(engineLevel.gain, engineGain, kFollowShare);
    engineLevel.pitch = approach(engineLevel.pitch, thrust ? kThrustPitch : kIdlePitch, kFollowShare);
    const float hissGain = !shipGone && sideThrust(keys) ? kHissGain : 0.0f;
    hissLevel.gain = approach(hissLevel.gain, hissGain, kFollowShare);
}
