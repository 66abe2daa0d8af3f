// The audio engine without a device, and through OpenAL Soft's wave writer, which mixes in real
// time into a WAV file: what the engine played is then measured at its place in the file. OpenAL
// reads its configuration once per process, at its first call, so every engine that may open a
// device is made in a child process of its own, given its configuration alone.
#include "audio/AudioEngine.h"
#include "ChildProcess.h"
#include "SoundFiles.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kChildSeconds = 60;
const char* const kSeparator = "\n=== returned ===\n";
const char* const kNoDevice = "[general]\ndrivers = no-such-driver\n";
// The written file begins when the device starts, one mixing update (1024 frames, 23 ms) runs
// ahead of the clock, and a busy machine may start the writer's thread late: a call is looked for
// this much before and after the moments it may have been made at.
constexpr double kEarlier = 0.05;
constexpr double kLater = 0.03;
// Samples of no more than this are silence; a 16-bit file's smallest step is 3e-5.
constexpr double kSilence = 1e-4;

std::string waveWriter(const std::string& file) { return "[general]\ndrivers = wave\n[wave]\nfile = " + file + "\n"; }

struct ChildResult {
    std::string output;    ///< what the engine and the fatal path printed
    std::string returned;  ///< what the child's body gave back
};

/// Runs `body` in a child process with `dir` as its working folder, OpenAL Soft configured by
/// `config` alone (the XDG folders and the home in `dir`, so that no file of the machine's user
/// counts), and standard output caught with the engine's lines. Nothing when the child failed.
std::optional<ChildResult> inChild(const TempDir& dir, const std::string& config,
                                   const std::function<std::string(std::ostream& out)>& body) {
    const std::string configFile = dir.write("alsoft.conf", config);
    const std::optional<std::string> text = returnedWithin(kChildSeconds, [&] {
        const std::string folder = dir.path.string();
        if (chdir(folder.c_str()) != 0) {
            return std::string("cannot enter ") + folder;
        }
        setenv("ALSOFT_CONF", configFile.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("HOME", (folder + "/home").c_str(), 1);
        std::ostringstream caught;
        std::streambuf* const standard = std::cout.rdbuf(caught.rdbuf());
        std::string returned;
        try {
            returned = body(caught);
        } catch (const std::exception& error) {
            returned = std::string("thrown: ") + error.what();
        }
        std::cout.rdbuf(standard);
        return caught.str() + kSeparator + returned;
    });
    if (!text) {
        return std::nullopt;
    }
    const size_t at = text->find(kSeparator);
    if (at == std::string::npos) {
        return ChildResult{"", *text};
    }
    return ChildResult{text->substr(0, at), text->substr(at + std::string(kSeparator).size())};
}

/// Every call of the engine once, with the answers of the two that answer.
std::string everyCall(AudioEngine& engine) {
    engine.setListener(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    SoundCue cue;
    cue.position = glm::vec3(4.0f, 0.0f, 0.0f);
    engine.play(cue);
    engine.setLoop(FlightLoop::Engine, glm::vec3(0.0f), 1.0f, 1.2f);
    engine.pauseFlight(true);
    engine.pauseFlight(false);
    engine.stopFlight();
    engine.setMuted(true);
    return std::string(engine.active() ? "active" : "inactive") + (engine.muted() ? ", muted" : ", not muted");
}

TEST(AudioEngine, TurnedOffSaysSoAndReadsAndOpensNothing) {
    TempDir dir;  // no sound files in it
    const std::string wave = (dir.path / "mix.wav").string();
    const std::optional<ChildResult> result = inChild(dir, waveWriter(wave), [](std::ostream& out) {
        AudioEngine engine(false, AudioLevels{}, out);
        return everyCall(engine);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "ENGINE: no sound: [audio] enabled = false\n");
    EXPECT_EQ(result->returned, "inactive, muted") << "the player's mute is kept for when sound returns";
    EXPECT_FALSE(std::filesystem::exists(wave)) << "no device was opened";
}

struct NoDeviceCase {
    const char* name;
    std::string (*config)(const TempDir& dir);
};

void PrintTo(const NoDeviceCase& c, std::ostream* os) { *os << c.name; }

class AudioEngineWithoutDevice : public testing::TestWithParam<NoDeviceCase> {};

TEST_P(AudioEngineWithoutDevice, SaysWhyAndEveryCallDoesNothing) {
    TempDir dir;
    writeGameSounds(dir.path.string());
    const std::optional<ChildResult> result = inChild(dir, GetParam().config(dir), [](std::ostream& out) {
        AudioEngine engine(true, AudioLevels{}, out);
        return everyCall(engine);
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "ENGINE: no sound: no audio device could be opened\n");
    EXPECT_EQ(result->returned, "inactive, muted");
}

INSTANTIATE_TEST_SUITE_P(
    AudioEngine, AudioEngineWithoutDevice,
    testing::Values(NoDeviceCase{"UnknownDriver", [](const TempDir&) { return std::string(kNoDevice); }},
                    NoDeviceCase{"WaveWriterIntoAMissingFolder",
                                 [](const TempDir& dir) { return waveWriter((dir.path / "no/mix.wav").string()); }}),
    [](const testing::TestParamInfo<NoDeviceCase>& info) { return std::string(info.param.name); });

struct DamagedSoundCase {
    const char* name;
    Sound sound;
    void (*damage)(const std::string& path);
    const char* fault;  ///< after "Sound file '<path>' "
};

void PrintTo(const DamagedSoundCase& c, std::ostream* os) { *os << c.name; }

class DamagedInstall : public testing::TestWithParam<DamagedSoundCase> {};

// Without a device, so that the files are known to be read before one is asked for.
TEST_P(DamagedInstall, IsFatalWithOneLineNamingTheFileOnAMachineWithoutDevice) {
    const DamagedSoundCase& c = GetParam();
    TempDir dir;
    writeGameSounds(dir.path.string());
    const std::string path = soundPath(c.sound);
    c.damage((dir.path / path).string());
    const std::optional<ChildResult> result = inChild(dir, kNoDevice, [](std::ostream& out) {
        AudioEngine engine(true, AudioLevels{}, out);
        return std::string("made");
    });
    ASSERT_TRUE(result);
    const std::string message = "Sound file '" + path + "' " + c.fault;
    const std::string start = "ERROR: " + message + " (in SoundFile at line #";
    EXPECT_EQ(result->output.rfind(start, 0), 0u) << result->output;
    EXPECT_EQ(result->output.find('\n'), result->output.size() - 1) << "one line: " << result->output;
    EXPECT_EQ(result->returned, "thrown: " + message);
}

INSTANTIATE_TEST_SUITE_P(
    AudioEngine, DamagedInstall,
    testing::Values(
        DamagedSoundCase{"MissingChime", Sound::BrightChime,
                         [](const std::string& path) { std::filesystem::remove(path); }, "is missing"},
        DamagedSoundCase{"StereoMusic", Sound::Music,
                         [](const std::string& path) { writeWav(path, {0, 0, 100, -100}, 2); },
                         "has 2 channels; a sound must be mono"},
        DamagedSoundCase{"EmptyGhostHum", Sound::GhostHum, [](const std::string& path) { writeWav(path, {}); },
                         "holds no sound: no frames"}),
    [](const testing::TestParamInfo<DamagedSoundCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Through the wave writer.
// ---------------------------------------------------------------------------------------------

/// Where in the written file a call may have been made, in seconds: the file begins while the
/// engine is made, so between the moment after that and the moment before it.
struct Moment {
    double earliest = 0.0;
    double latest = 0.0;
};

/// The child's side: the engine made on a clock, calls made at set moments, each one's moment kept.
struct Timeline {
    Timeline(const AudioLevels& levels, std::ostream& out)
        : before(Clock::now()), engine(true, levels, out), after(Clock::now()) {}

    /// Waits until `seconds` after the engine began to be made, and notes the moment.
    AudioEngine& at(double seconds) {
        std::this_thread::sleep_until(before + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds)));
        const Clock::time_point now = Clock::now();
        moments << std::chrono::duration<double>(now - after).count() << ' '
                << std::chrono::duration<double>(now - before).count() << '\n';
        return engine;
    }

    const Clock::time_point before;
    AudioEngine engine;
    const Clock::time_point after;
    std::ostringstream moments;  ///< "<earliest> <latest>" a line
};

/// What a run through the wave writer left: the engine's lines, the moments of its calls (the
/// last one the end) and the written file.
struct WaveRun {
    std::string output;
    std::vector<Moment> moments;
    WavContent mix;
};

std::optional<WaveRun> throughWaveWriter(const AudioLevels& levels, const std::function<void(Timeline&)>& calls,
                                         const std::function<void(const std::string& folder)>& sounds = nullptr) {
    TempDir dir;
    writeGameSounds(dir.path.string());
    if (sounds) {
        sounds(dir.path.string());
    }
    const std::string wave = (dir.path / "mix.wav").string();
    std::optional<ChildResult> result = inChild(dir, waveWriter(wave), [&](std::ostream& out) {
        Timeline timeline(levels, out);
        calls(timeline);
        // The engine goes with the timeline, closing the file.
        return timeline.moments.str();
    });
    if (!result) {
        return std::nullopt;
    }
    WaveRun run;
    run.output = result->output;
    std::istringstream lines(result->returned);
    Moment moment;
    while (lines >> moment.earliest >> moment.latest) {
        run.moments.push_back(moment);
    }
    run.mix = readWav(wave);
    return run;
}

/// The engine's one line on a device: `ENGINE: sound through "<name>"` with a name.
void expectSoundThroughADevice(const std::string& output) {
    const std::string start = "ENGINE: sound through \"";
    EXPECT_EQ(output.rfind(start, 0), 0u) << output;
    EXPECT_GT(output.size(), start.size() + 2) << output;
    EXPECT_EQ(output.substr(output.size() - std::min<size_t>(output.size(), 2)), "\"\n") << output;
}

SoundCue impactAtTheListener() {
    SoundCue cue;
    cue.sound = Sound::Impact;
    cue.atListener = true;
    return cue;
}

TEST(AudioEngineOutput, AnEffectIsHeardFromTheMomentItIsPlayed) {
    const std::optional<WaveRun> run = throughWaveWriter({1.0f, 1.0f, 0.0f}, [](Timeline& timeline) {
        timeline.at(0.3).play(impactAtTheListener());
        timeline.at(0.7);
    });
    ASSERT_TRUE(run);
    expectSoundThroughADevice(run->output);
    ASSERT_EQ(run->moments.size(), 2u);
    const Moment played = run->moments[0];
    ASSERT_EQ(run->mix.channels, 2) << "the wave writer mixes in stereo";
    ASSERT_GT(run->mix.seconds(), played.latest + 0.3);

    EXPECT_LT(run->mix.peak(0.0, played.earliest - kEarlier), kSilence) << "the music is at 0: silent before";
    const double onset = run->mix.onset(0.01);
    EXPECT_GE(onset, played.earliest - kEarlier);
    EXPECT_LE(onset, played.latest + kLater);
    // The tone's peak is 0.5 of the full scale, so its level is 0.35 before the panning.
    EXPECT_GT(run->mix.level(played.latest + kLater, played.earliest + 0.5), 0.1) << "onset " << onset;
}

TEST(AudioEngineOutput, ADelayedEffectStartsThatMuchLater) {
    // Five steps of 1/60 s: a frame that ran six steps plays its last step's sound then.
    const std::optional<WaveRun> run = throughWaveWriter({1.0f, 1.0f, 0.0f}, [](Timeline& timeline) {
        SoundCue cue = impactAtTheListener();
        cue.delay = 5.0f / 60.0f;
        timeline.at(0.3).play(cue);
        timeline.at(0.8);
    });
    ASSERT_TRUE(run);
    ASSERT_EQ(run->moments.size(), 2u);
    const Moment played = run->moments[0];
    const double delay = 5.0 / 60.0;
    EXPECT_LT(run->mix.peak(0.0, played.earliest + delay - kEarlier), kSilence) << "silent until the delay is over";
    const double onset = run->mix.onset(0.01);
    EXPECT_GE(onset, played.earliest + delay - kEarlier);
    EXPECT_LE(onset, played.latest + delay + kLater);
}

TEST(AudioEngineOutput, MutedNothingIsHeardYetTheCueGoesOn) {
    const std::optional<WaveRun> run = throughWaveWriter({1.0f, 1.0f, 0.5f}, [](Timeline& timeline) {
        timeline.engine.setMuted(true);
        timeline.at(0.2).play(impactAtTheListener());
        timeline.at(0.5).setMuted(false);
        timeline.at(0.75);
    });
    ASSERT_TRUE(run);
    ASSERT_EQ(run->moments.size(), 3u);
    const Moment played = run->moments[0];
    const Moment unmuted = run->moments[1];
    EXPECT_LT(run->mix.peak(0.0, unmuted.earliest - kEarlier), 1e-3) << "neither the music nor the cue";
    // The 0.6 s cue is still playing once the mute ends.
    EXPECT_GT(run->mix.level(unmuted.latest + kLater, played.earliest + 0.6 - kEarlier), 0.1);
}

TEST(AudioEngineOutput, ACueToTheLeftIsLouderOnTheLeftAndOneWithinThreeMetresLouderStill) {
    // The listener looks along +x with +y up: +z is on the right.
    const glm::vec3 listener(10.0f, 0.0f, 20.0f);
    const std::optional<WaveRun> run = throughWaveWriter(
        {1.0f, 1.0f, 0.0f},
        [&](Timeline& timeline) {
            timeline.engine.setListener(listener, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
            // Passed over without a word: a place that is no place, a forward of no length, a pitch
            // that is no number (the sound plays as recorded).
            const float notANumber = std::nanf("");
            timeline.engine.setListener(glm::vec3(notANumber), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
            SoundCue cue;
            cue.pitch = notANumber;
            cue.position = listener + glm::vec3(0.0f, 0.0f, -5.0f);
            timeline.at(0.1).play(cue);
            cue.position = listener + glm::vec3(0.0f, 0.0f, 2.0f);
            timeline.at(0.5).play(cue);
            timeline.at(0.9);
        },
        [](const std::string& folder) { writeWav(folder + "/" + soundPath(Sound::Impact), tone(440.0, 0.3, 0.5)); });
    ASSERT_TRUE(run);
    expectSoundThroughADevice(run->output);
    ASSERT_EQ(run->moments.size(), 3u);
    ASSERT_EQ(run->mix.channels, 2);
    const Moment left = run->moments[0];
    const Moment right = run->moments[1];
    const double leftOfLeft = run->mix.level(left.latest + kLater, left.earliest + 0.3 - kEarlier, 0);
    const double rightOfLeft = run->mix.level(left.latest + kLater, left.earliest + 0.3 - kEarlier, 1);
    const double leftOfRight = run->mix.level(right.latest + kLater, right.earliest + 0.3 - kEarlier, 0);
    const double rightOfRight = run->mix.level(right.latest + kLater, right.earliest + 0.3 - kEarlier, 1);
    EXPECT_GT(leftOfLeft, 3.0 * rightOfLeft) << leftOfLeft << " against " << rightOfLeft;
    EXPECT_GT(rightOfRight, 3.0 * leftOfRight) << rightOfRight << " against " << leftOfRight;
    // Inverse distance from a reference distance of 3 m: 3 / 5 at 5 m, all of it within 3 m.
    EXPECT_NEAR(leftOfLeft / rightOfRight, 0.6, 0.05) << leftOfLeft << " at 5 m, " << rightOfRight << " at 2 m";
}

TEST(AudioEngineOutput, PausingTheFlightSilencesItsLoopWhileTheMusicPlaysOn) {
    const std::optional<WaveRun> run = throughWaveWriter({1.0f, 1.0f, 0.5f}, [](Timeline& timeline) {
        timeline.at(0.25).setLoop(FlightLoop::Engine, glm::vec3(0.0f), 1.0f, 1.0f);
        timeline.at(0.5).pauseFlight(true);
        timeline.at(0.75).pauseFlight(false);
        timeline.at(1.0).stopFlight();
        timeline.at(1.25);
    });
    ASSERT_TRUE(run);
    ASSERT_EQ(run->moments.size(), 5u);
    const auto between = [&](double from, size_t until) {
        return run->mix.level(from, run->moments[until].earliest - kEarlier);
    };
    const auto after = [&](size_t moment) { return between(run->moments[moment].latest + kLater, moment + 1); };
    const double music = between(kLater, 0);
    const double withLoop = after(0);
    const double paused = after(1);
    const double resumed = after(2);
    const double stopped = after(3);
    // The music's tone at 0.4 times its volume of 0.5; the loop's at 0.4 times 1.
    EXPECT_GT(music, 0.05);
    EXPECT_GT(withLoop, 1.5 * music) << withLoop << " against the music's " << music;
    EXPECT_NEAR(paused / music, 1.0, 0.15) << paused << " paused, " << music << " the music alone";
    EXPECT_NEAR(resumed / withLoop, 1.0, 0.15) << resumed << " resumed, " << withLoop << " before the pause";
    EXPECT_NEAR(stopped / music, 1.0, 0.15) << stopped << " stopped, " << music << " the music alone";
}

TEST(AudioEngineOutput, NoEffectsVolumeSilencesEffectsButNotTheMusic) {
    const std::optional<WaveRun> run = throughWaveWriter({1.0f, 0.0f, 0.5f}, [](Timeline& timeline) {
        AudioEngine& engine = timeline.at(0.25);
        engine.play(impactAtTheListener());
        engine.setLoop(FlightLoop::Engine, glm::vec3(0.0f), 1.0f, 1.0f);
        timeline.at(0.75);
    });
    ASSERT_TRUE(run);
    ASSERT_EQ(run->moments.size(), 2u);
    const Moment effects = run->moments[0];
    const double before = run->mix.level(kLater, effects.earliest - kEarlier);
    const double afterwards = run->mix.level(effects.latest + kLater, run->moments[1].earliest - kEarlier);
    EXPECT_GT(before, 0.05);
    EXPECT_NEAR(afterwards / before, 1.0, 0.15) << afterwards << " with the effects, " << before << " before";
}

}  // namespace
