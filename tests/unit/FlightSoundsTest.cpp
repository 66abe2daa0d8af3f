// Which sounds the flight's steps start, and how the thrusters' loops follow the keys: decided step
// by step, with no device and no clock.
#include "KeyRunsText.h"
#include "audio/FlightSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

const glm::vec3 kShip{40.0f, 1.0f, -2.0f};

// The default contact lies one metre from kShip along +X, so a cue placed at the contact can be
// told from one placed at the ship.
FlightEvent hit(float damage, glm::vec3 at = {41.0f, 1.0f, -2.0f}) {
    return {FlightEvent::Kind::ShipHit, at, damage};
}

/// The sounds of each cue, in order.
std::vector<Sound> soundsOf(const std::vector<SoundCue>& cues) {
    std::vector<Sound> sounds;
    for (const SoundCue& cue : cues) {
        sounds.push_back(cue.sound);
    }
    return sounds;
}

// One step's events and the cues they must give, in order. The gain follows the hardest hit: for
// damages of 200, 5000 and 300 it is 0.45 + 0.55 × log10(5000 / 100) / 2, about 0.917. Damage of
// 10000 reaches 1.0, and 1000000 stays there. The gain is not looked at when no sound is expected.
struct OneStepCase {
    std::string name;
    std::vector<FlightEvent> events;
    std::vector<Sound> sounds;
    float gain;  ///< of the first cue
};

// GoogleTest finds this overload by argument-dependent lookup and names the case in its messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const OneStepCase& c, std::ostream* os) { *os << c.name; }

class OneStep : public testing::TestWithParam<OneStepCase> {};

TEST_P(OneStep, StartsTheSoundsOfWhatHappened) {
    const OneStepCase& c = GetParam();
    // A new object for each case, so no earlier hit, held key or pending sting can change what
    // this one step gives.
    FlightSounds sounds;
    const std::vector<SoundCue> cues = sounds.step({1, {}, c.events}, kShip);
    EXPECT_EQ(soundsOf(cues), c.sounds);
    // The case without events gives no cues, and front() on an empty vector is undefined. A
    // missing or surplus cue has already failed the comparison above.
    if (!cues.empty()) {
        EXPECT_NEAR(cues.front().gain, c.gain, 1e-4f);
    }
}

// Loudness: 0.45 at a graze (100, the least a reported contact costs), then 0.55 more over two
// decades of damage.
INSTANTIATE_TEST_SUITE_P(
    Events, OneStep,
    testing::Values(OneStepCase{"Nothing", {}, {}, 0.0f},
                    OneStepCase{"Graze", {hit(100.0f)}, {Sound::Impact}, 0.45f},
                    OneStepCase{"Hit", {hit(1000.0f)}, {Sound::Impact}, 0.45f + 0.55f * 0.5f},
                    OneStepCase{"Ram", {hit(10000.0f)}, {Sound::Impact}, 1.0f},
                    OneStepCase{"Wreck", {hit(1.0e6f)}, {Sound::Impact}, 1.0f},
                    OneStepCase{"TwoPairsInOneStepAreOneHitTheHarder",
                                {hit(200.0f), hit(5000.0f), hit(300.0f)},
                                {Sound::Impact},
                                0.45f + 0.55f * std::log10(50.0f) / 2.0f},
                    OneStepCase{"ContainerDestroyed",
                                {{FlightEvent::Kind::ContainerDestroyed, {60, 3, 0}}},
                                {Sound::Crunch},
                                1.0f},
                    OneStepCase{"ShipDestroyed", {{FlightEvent::Kind::ShipDestroyed, kShip}}, {Sound::Explosion}, 1.0f},
                    OneStepCase{"Finish", {{FlightEvent::Kind::Finish, kShip}}, {Sound::Chime}, 1.0f},
                    OneStepCase{"FinishOfANewBest",
                                {{FlightEvent::Kind::Finish, kShip, 0.0f, true}},
                                {Sound::BrightChime},
                                1.0f},
                    OneStepCase{"HitThenContainerGone",
                                {hit(2000.0f), {FlightEvent::Kind::ContainerDestroyed, {60, 3, 0}}},
                                {Sound::Impact, Sound::Crunch},
                                0.45f + 0.55f * std::log10(20.0f) / 2.0f}),
    [](const testing::TestParamInfo<OneStepCase>& info) { return info.param.name; });

TEST(FlightSounds, AHitSoundsWhereTheContactWas) {
    FlightSounds sounds;
    // Four metres from the ship along z, so neither the ship's position nor hit()'s default
    // contact could pass for it.
    const glm::vec3 left{40.0f, 1.0f, -6.0f};
    const std::vector<SoundCue> cues = sounds.step({1, {}, {hit(500.0f, left)}}, kShip);
    // An assertion rather than an expectation: the lines below read the first cue, which must
    // exist.
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues.front().position, left);
    EXPECT_FALSE(cues.front().atListener);
}

TEST(FlightSounds, HitsCloserThanTheGapAreOneSound) {
    FlightSounds sounds;
    std::vector<uint64_t> sounded;
    // A hit every other step from step 1 to 20.
    for (uint64_t step = 1; step <= 20; ++step) {
        // Hits fall on the odd steps. The hits at 3 and 5 are silent and must not restart the gap:
        // counted from the last hit instead of the last sound, the gap would never run out and
        // only step 1 would be heard.
        const std::vector<FlightEvent> events = step % 2 == 1 ? std::vector<FlightEvent>{hit(800.0f)}
                                                              : std::vector<FlightEvent>{};
        if (!sounds.step({step, {}, events}, kShip).empty()) {
            sounded.push_back(step);
        }
    }
    // Six steps apart at least: 1, then the first hit from 7 on (7), then from 13 (13), then 19.
    EXPECT_EQ(sounded, (std::vector<uint64_t>{1, 7, 13, 19}));
}

TEST(FlightSounds, TheLossStingFollowsTheExplosionAtTheListener) {
    FlightSounds sounds;
    // The explosion this step returns is not looked at here; the step only sets the moment from
    // which the sting's delay counts.
    sounds.step({100, {}, {{FlightEvent::Kind::ShipDestroyed, kShip}}}, kShip);
    // Every step of the delay is flown, and each must be silent. The sting is due when the step
    // number reaches 100 + kStingDelaySteps, not one step earlier.
    for (uint64_t step = 101; step < 100 + FlightSounds::kStingDelaySteps; ++step) {
        EXPECT_TRUE(sounds.step({step, {}, {}}, kShip).empty()) << step;
    }
    const std::vector<SoundCue> cues = sounds.step({100 + FlightSounds::kStingDelaySteps, {}, {}}, kShip);
    ASSERT_EQ(soundsOf(cues), std::vector<Sound>{Sound::LossSting});
    EXPECT_TRUE(cues.front().atListener);
    // The step right after the sting is silent, so the pending sting is cleared once it has been
    // given out.
    EXPECT_TRUE(sounds.step({101 + FlightSounds::kStingDelaySteps, {}, {}}, kShip).empty()) << "once";
}

// A sound belongs to the change from not held to held. For the roll, Q and E count together: going
// from Q over QE to E never lets go of both, so it stays silent, and E sounds only after a step
// with neither. The brake is tracked apart from the roll: in "QB" the brake is still held from
// "WB", so only the roll is heard.
TEST(FlightSounds, ARollAndTheBrakeSoundAsTheyBegin) {
    FlightSounds sounds;
    // Per step: the keys, and what sounds.
    const std::vector<std::pair<std::string, std::vector<Sound>>> steps = {
        {"-", {}},
        {"Q", {Sound::RollBurst}},
        {"Q", {}},
        {"QE", {}},
        {"E", {}},
        {"-", {}},
        {"E", {Sound::RollBurst}},
        {"WB", {Sound::BrakeWhoosh}},
        {"WB", {}},
        {"QB", {Sound::RollBurst}},
        {"W", {}},
        {"B", {Sound::BrakeWhoosh}},
    };
    // Raised before use, so the first row is step 1. The rows share one FlightSounds, as each
    // row's result depends on the keys of the row before.
    uint64_t number = 0;
    for (const auto& [keys, expected] : steps) {
        EXPECT_EQ(soundsOf(sounds.step({++number, keysOf(keys), {}}, kShip)), expected) << "step " << number;
    }
}

// The levels the loops must reach, with the engine's as gain and pitch. Opposite keys cancel: W
// with S leaves the engine at idle, and A with D leaves no side hiss. Rolling and braking change
// neither loop.
struct LoopCase {
    std::string keys;  ///< held for 60 steps
    LoopLevel engine;
    float hiss;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.keys; }

class Loops : public testing::TestWithParam<LoopCase> {};

TEST_P(Loops, SettleWhereTheKeysWantThem) {
    const LoopCase& c = GetParam();
    FlightSounds sounds;
    // The loops move towards their levels a little each step, so a single step would not do; after
    // 60 the remainder must be under the tolerance of 0.001.
    for (uint64_t step = 1; step <= 60; ++step) {
        sounds.step({step, keysOf(c.keys), {}}, kShip);
    }
    EXPECT_NEAR(sounds.engine().gain, c.engine.gain, 1e-3f);
    EXPECT_NEAR(sounds.engine().pitch, c.engine.pitch, 1e-3f);
    EXPECT_NEAR(sounds.sideHiss().gain, c.hiss, 1e-3f);
}

// Idle: a low hum at 0.07 and pitch 0.8; the main thrust: 0.2 at 1.35; the side hiss 0.18.
INSTANTIATE_TEST_SUITE_P(Keys, Loops,
                         testing::Values(LoopCase{"-", {0.07f, 0.8f}, 0.0f}, LoopCase{"W", {0.2f, 1.35f}, 0.0f},
                                         LoopCase{"S", {0.2f, 1.35f}, 0.0f}, LoopCase{"WS", {0.07f, 0.8f}, 0.0f},
                                         LoopCase{"A", {0.07f, 0.8f}, 0.18f}, LoopCase{"AD", {0.07f, 0.8f}, 0.0f},
                                         LoopCase{"WDB", {0.2f, 1.35f}, 0.18f}, LoopCase{"QE", {0.07f, 0.8f}, 0.0f}),
                         [](const testing::TestParamInfo<LoopCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test's
                             // name, so the "-" that stands for no keys needs a word.
                             return info.param.keys == "-" ? std::string("None") : info.param.keys;
                         });

TEST(FlightSounds, TheLoopsSwellAndFadeStepByStepAndEndWithTheShip) {
    FlightSounds sounds;
    sounds.step({1, keysOf("W"), {}}, kShip);
    const float afterOne = sounds.engine().gain;
    EXPECT_GT(afterOne, 0.0f);
    // The main thrust settles at 0.2, so the first step may cover less than half of the way from
    // silence.
    EXPECT_LT(afterOne, 0.1f) << "a swell, not a jump";
    sounds.step({2, keysOf("W"), {}}, kShip);
    EXPECT_GT(sounds.engine().gain, afterOne);

    sounds.step({3, keysOf("W"), {{FlightEvent::Kind::ShipDestroyed, kShip}}}, kShip);
    for (uint64_t step = 4; step <= 60; ++step) {
        // The keys alternate between W, Q and B held and nothing held, so each odd step would
        // begin a new roll and a new braking if the ship were still there. The sting is allowed
        // here but not required.
        for (const Sound sound : soundsOf(sounds.step({step, keysOf(step % 2 ? "WQB" : "-"), {}}, kShip))) {
            EXPECT_EQ(sound, Sound::LossSting) << "no thruster sound from a ship that is gone, step " << step;
        }
    }
    // Below even the idle hum of 0.07: without a ship the engine fades towards silence, not back
    // to idle.
    EXPECT_LT(sounds.engine().gain, 0.01f);
}

TEST(FlightSounds, ANewFlightCarriesNothingOver) {
    FlightSounds sounds;
    // Leaves behind what a new flight must not inherit: a roll key held, a sting pending and an
    // engine loop already started.
    sounds.step({7, keysOf("Q"), {{FlightEvent::Kind::ShipDestroyed, kShip}}}, kShip);
    sounds.reset();
    // Silent, but at the idle pitch, so that the next swell starts from 0.8 and does not slide up
    // from zero.
    EXPECT_EQ(sounds.engine(), (LoopLevel{0.0f, 0.8f}));
    EXPECT_EQ(soundsOf(sounds.step({1, keysOf("Q"), {hit(500.0f)}}, kShip)),
              (std::vector<Sound>{Sound::RollBurst, Sound::Impact}))
        << "the roll sounds again, a hit is no longer inside the last flight's gap";
    // The step numbers start again at 1. Q stays held from the step above, so no new roll begins
    // and any sound in these steps would be a leftover.
    for (uint64_t step = 2; step <= 100; ++step) {
        EXPECT_TRUE(sounds.step({step, keysOf("Q"), {}}, kShip).empty()) << "no sting left over, step " << step;
    }
}

}  // namespace
