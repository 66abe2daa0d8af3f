// The flight under way, driven as the engine drives it every frame: the keys' requests first, then
// the steps the frame completes. A new flight is the course as at the start; Enter (and the
// gamepad's Start) asks for one only once the flight is decided; a replay flies its own steps.
#include "GeneratedModels.h"
#include "KeyRunsText.h"
#include "app/SteppedFlight.h"
#include "replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;

KeyRuns committed(const std::string& name) {
    return loadReplayFile(std::string(VORN_REPLAY_DIR) + "/" + name).value_or(KeyRuns{});
}

/// The line the game printed for a committed flight, from its "# GAME: decided at step" comment.
std::string recordedDecision(const std::string& name) {
    std::ifstream file(std::string(VORN_REPLAY_DIR) + "/" + name);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("# GAME: decided at step ", 0) == 0) {
            return line.substr(2);
        }
    }
    return "";
}

/// The last "GAME: decided at step" line said.
std::string lastDecision(const std::string& said) {
    const size_t at = said.rfind("GAME: decided at step ");
    return at == std::string::npos ? "" : said.substr(at, said.find('\n', at) - at);
}

/// Where everything is once a flight is decided, bit for bit.
std::string endingBits(const CourseSimulation& course) {
    std::ostringstream bits;
    const auto write = [&bits](const btTransform& pose) {
        const btQuaternion rotation = pose.getRotation();
        const float values[] = {pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z(),
                                rotation.x(),         rotation.y(),         rotation.z(),
                                rotation.w()};
        for (float value : values) {
            uint32_t word = 0;
            std::memcpy(&word, &value, sizeof word);
            bits << std::hex << word << ' ';
        }
    };
    bits << "decided at " << course.decidedAt() << " ship ";
    if (course.ship() != nullptr) {
        write(course.ship()->actor.globalPose());
    }
    bits << "containers ";
    for (size_t i = 0; i < course.containerCount(); ++i) {
        write(course.container(i).actor.globalPose());
    }
    return bits.str();
}

/// A flight on a course of its own, with nowhere to keep a best.
struct Flight {
    explicit Flight(bool fixedSteps = true) : flight(course, out, fixedSteps) {}

    void start() { flight.start(TimeTrialOptions{}); }
    /// Frames of `seconds` until the flight is decided, at most `frames` of them.
    void flyFrames(int frames, double seconds = kFrame, const MovementKeys& held = {}) {
        for (int i = 0; i < frames && !flight.decision().decided(); ++i) {
            flight.advance(seconds, held);
        }
    }

    CourseSimulation course{generatedCourseModels(), true};
    std::ostringstream out;
    SteppedFlight flight;
};

TEST(SteppedFlight, EnterAndStartMidFlightChangeNothingAndStartANewFlightOnceDecided) {
    Flight f;
    f.flight.replay(committed("won.replay"));
    f.start();
    f.flyFrames(300);
    ASSERT_FALSE(f.flight.decision().decided());
    FlightRequests enter;
    enter.restartWhenDecided = true;
    EXPECT_FALSE(f.flight.act(enter)) << "the flight is not decided yet";
    EXPECT_EQ(f.flight.step(), 300u) << "the flight goes on where it was";

    f.flyFrames(1000);
    ASSERT_TRUE(f.flight.decision().decided());
    EXPECT_TRUE(f.flight.act(enter));
    EXPECT_EQ(f.flight.step(), 0u);
    EXPECT_FALSE(f.flight.decision().decided());
}

TEST(SteppedFlight, TheClockStopsWithTheOutcome) {
    for (const std::string flown : {"won.replay", "lost.replay"}) {
        Flight f;
        f.flight.replay(committed(flown));
        f.start();
        f.flyFrames(2000);
        ASSERT_TRUE(f.flight.decision().decided()) << flown;
        const uint64_t steps = f.flight.timeTrial().clock().steps();
        for (int i = 0; i < 60; ++i) {
            f.flight.advance(kFrame, MovementKeys{});
        }
        EXPECT_TRUE(f.flight.timeTrial().clock().stopped()) << flown;
        EXPECT_EQ(f.flight.timeTrial().clock().steps(), steps) << flown << ": the clock stood after the outcome";
    }
}

TEST(SteppedFlight, PauseTakesNoStepUntilAskedAgain) {
    Flight f;
    f.start();
    f.flyFrames(10);
    FlightRequests pause;
    pause.togglePause = true;
    EXPECT_FALSE(f.flight.act(pause));
    EXPECT_TRUE(f.flight.paused());
    f.flyFrames(30);
    EXPECT_EQ(f.flight.step(), 10u) << "no step while paused";
    f.flight.act(pause);
    EXPECT_FALSE(f.flight.paused());
    f.flyFrames(5);
    EXPECT_EQ(f.flight.step(), 15u) << "the paused time is not owed afterwards";
    EXPECT_NE(f.out.str().find("GAME: paused at step 10\nGAME: resumed at step 10\n"), std::string::npos)
        << f.out.str();
}

struct RestartCase {
    std::string name;
    std::string before;  ///< flown for `frames` frames (or to its end) before R
    int frames;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class FlyAgain : public testing::TestWithParam<RestartCase> {};

TEST_P(FlyAgain, RFliesTheCourseAsAtTheStart) {
    const RestartCase& c = GetParam();
    Flight f;
    f.flight.replay(committed(c.before));
    f.start();
    f.flyFrames(c.frames);
    FlightRequests again;
    again.restart = true;
    ASSERT_TRUE(f.flight.act(again));
    EXPECT_EQ(f.flight.step(), 0u);
    EXPECT_FALSE(f.flight.decision().decided());
    EXPECT_EQ(f.flight.keys().steps(), 0u) << "the recording starts over";

    // The replay flies from its start again, on a course laid out as the first was: as a fresh
    // flight does, to the last bit of every body.
    f.flyFrames(2000);
    EXPECT_EQ(lastDecision(f.out.str()), recordedDecision(c.before)) << f.out.str();
    Flight fresh;
    fresh.flight.replay(committed(c.before));
    fresh.start();
    fresh.flyFrames(2000);
    EXPECT_EQ(endingBits(f.course), endingBits(fresh.course));
}

INSTANTIATE_TEST_SUITE_P(Flights, FlyAgain,
                         testing::Values(RestartCase{"HalfAWin", "won.replay", 400},
                                         RestartCase{"AfterALoss", "lost.replay", 2000},
                                         RestartCase{"AtOnce", "lost.replay", 0}),
                         [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

TEST(SteppedFlight, AReplayFliesFixedStepsWhateverTheSettingAsks) {
    Flight f(false);
    f.flight.replay(committed("won.replay"));
    f.start();
    EXPECT_NE(f.out.str().find("ENGINE: the replay flies in fixed physics steps"), std::string::npos) << f.out.str();
    EXPECT_TRUE(f.flight.loop().fixedSteps());
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> frameTimes(1.0 / 200.0, 1.0 / 10.0);
    for (int i = 0; i < 5000 && !f.flight.decision().decided(); ++i) {
        f.flight.advance(frameTimes(generator), MovementKeys{});
    }
    EXPECT_EQ(lastDecision(f.out.str()), recordedDecision("won.replay"));
}

TEST(SteppedFlight, AKeyboardFlightFliesTheFramesKeysAndTheirLengthsWithoutFixedSteps) {
    Flight f(false);
    f.start();
    f.flyFrames(3, 0.05, keysOf("W"));
    f.flyFrames(2, 0.02, keysOf("WD"));
    EXPECT_EQ(f.flight.step(), 5u) << "one step a frame, of the frame's length";
    EXPECT_EQ(summary(f.flight.keys().runs()), "3 W, 2 WD") << "each step flies its own frame's keys";
}

TEST(SteppedFlight, KeyboardKeysReachTheStepsOfTheirOwnFrame) {
    Flight f;
    f.start();
    f.flyFrames(1, 2.5 / 60.0, keysOf("W"));
    f.flyFrames(1, 1.5 / 60.0, keysOf("A"));
    EXPECT_EQ(summary(f.flight.keys().runs()), "2 W, 2 A");
}

}  // namespace
