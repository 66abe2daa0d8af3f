// The time trial on the level's physics: the kept best read at start (and flown, since its time is
// what its keys fly), the course time of each win, a keyboard win that beats the best kept whole,
// and the ghost it races.
#include "GeneratedModels.h"
#include "TempFile.h"
#include "race/RaceHud.h"
#include "replay/ReplayFile.h"
#include "race/TimeTrial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// The committed winning flight decides at step 656 (its last comment says so) and holds a key from
// its first step: a course time of 656 steps, 10.93 s.
constexpr uint64_t kWonAt = 656;
// The text is cut to hundredths, not rounded: at 60 steps a second, 656 steps are 10.933 s. Other
// values in these tests show the cut, such as 400 steps (6.667 s) shown as 0:06.66.
const char* const kWonTime = "0:10.93";

// Binary mode keeps the bytes as they are on disk, so the text can be written out again and
// compared byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string committedText(const std::string& name) {
    std::ifstream file(std::string(VORN_REPLAY_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A replay that does not load becomes empty runs, so the test fails on its own expectations
// instead of on reading an empty optional.
KeyRuns committedRuns(const std::string& name) {
    return loadReplayFile(std::string(VORN_REPLAY_DIR) + "/" + name).value_or(KeyRuns{});
}

// A missing file reads as an empty string here, the same as an empty one, so tests that expect no
// file ask std::filesystem::exists instead.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and an
// empty output. A best flight is there only if the test writes one or wins one.
class TimeTrialTest : public testing::Test {
protected:
    std::filesystem::path bestPath() const { return folder.path / "vorn" / "best.replay"; }

    TimeTrialOptions options() const {
        TimeTrialOptions result;
        result.bestPath = bestPath().string();
        return result;
    }

    /// Flies the committed win's keys step by step up to the finish, as the engine reports them.
    void flyTheWin(TimeTrial& trial, bool fromKeyboard) {
        trial.beginFlight(fromKeyboard);
        // The keys are played back and recorded again step by step, so the trial gets its runs
        // from a recorder that saw the same keys as step().
        KeyPlayback playback(committedRuns("won.replay"));
        KeyRecorder flight;
        // Steps count from 1 and the finishing step is included, so the last step number equals
        // the course time of a flight with a key from its first step.
        for (uint64_t step = 1; step <= kWonAt; ++step) {
            const MovementKeys keys = playback.next();
            flight.add(keys);
            trial.step(step, keys);
        }
        // The order matters: won() reports the course time and leaves a possible best pending;
        // checkNewBest() then flies the keys again and decides whether it is kept.
        trial.won(kWonAt, flight.runs());
        // As the engine does after the frame of the win.
        trial.checkNewBest();
    }

    TempDir folder;
    // Collects the status and warning lines. It is a fixture member, so it outlives the trials
    // that the test bodies create on it.
    std::ostringstream out;
};

// One state of the best file before load() and what load() must make of it. The name becomes part
// of the test's name, so it must be unique and made of letters and digits.
struct BestFileCase {
    std::string name;
    std::string content;      ///< of the best file; "<missing>" for none
    std::string line;         ///< expected in the output
    bool warned;
    bool ghost;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw contents.
void PrintTo(const BestFileCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam() to a fixture that already exists, so the cases share the
// folder, options and output of TimeTrialTest.
class BestFileAtStart : public testing::WithParamInterface<BestFileCase>, public TimeTrialTest {};

TEST_P(BestFileAtStart, IsReadFlownAndNeverChanged) {
    const BestFileCase& c = GetParam();
    // A marker stands for no file at all, because empty content is a case of its own: that file
    // exists and must give a warning.
    const bool missing = c.content == "<missing>";
    if (!missing) {
        folder.write("vorn/best.replay", c.content);
    }
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());

    EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    // Compared as two booleans, so a warning that should not be there fails the test just as a
    // missing one does.
    EXPECT_EQ(out.str().find("WARNING:") != std::string::npos, c.warned) << out.str();
    if (c.warned) {
        EXPECT_NE(out.str().find(bestPath().string()), std::string::npos) << "the warning names the file";
    }
    // With the default options the ghost is the kept best, so the two are present or absent
    // together.
    EXPECT_EQ(trial.ghost() != nullptr, c.ghost);
    EXPECT_EQ(trial.bestSteps().has_value(), c.ghost);
    if (missing) {
        EXPECT_FALSE(std::filesystem::exists(bestPath()));
    } else {
        EXPECT_EQ(contentOf(bestPath()), c.content) << "reading never changes the file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BestFileAtStart,
    testing::Values(
        BestFileCase{"Missing", "<missing>", "GAME: no ghost: no best flight kept yet", false, false},
        BestFileCase{"Unparsable", "vorn-replay 1\n10 W\nforward please\n", "line 3", true, false},
        BestFileCase{"Empty", "", "line 1", true, false},
        BestFileCase{"Loses", committedText("lost.replay"), "does not reach the finish", true, false},
        BestFileCase{"Wins", committedText("won.replay"), std::string("GAME: ghost: your best flight, ") + kWonTime,
                     false, true}),
    [](const testing::TestParamInfo<BestFileCase>& info) { return info.param.name; });

TEST_F(TimeTrialTest, AKeyboardWinWithoutABestBecomesTheBestAndTheNextGhost) {
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    flyTheWin(trial, true);

    // The newline in the searched text matters: with no earlier best, nothing such as "(best ...)"
    // may follow the time.
    EXPECT_NE(out.str().find(std::string("GAME: course time ") + kWonTime + "\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("GAME: new best\n"), std::string::npos) << out.str();
    ASSERT_TRUE(trial.lastWin().has_value());
    EXPECT_TRUE(trial.lastWin()->newBest);
    EXPECT_EQ(trial.lastWin()->courseSteps, kWonAt);
    const std::vector<std::string> results = {std::string("Time ") + kWonTime, kHudNewBest};
    EXPECT_EQ(raceHudOf(trial, false).results, results);
    ASSERT_NE(trial.ghost(), nullptr) << "the new best is raced at once";
    EXPECT_EQ(trial.ghost()->courseSteps, kWonAt);

    const auto kept = loadReplayFile(bestPath().string());
    ASSERT_TRUE(kept.has_value());
    std::ostringstream again;
    // A second trial with its own stream, so the ghost line can only come from the file that the
    // first trial saved.
    TimeTrial next(again);
    next.load(options(), generatedCourseModels());
    EXPECT_NE(again.str().find(std::string("GAME: ghost: your best flight, ") + kWonTime), std::string::npos)
        << again.str();
}

TEST_F(TimeTrialTest, TheHudShowsTheGapCoolAheadAndWarmBehind) {
    folder.write("vorn/best.replay", committedText("won.replay"));
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    ASSERT_NE(trial.ghost(), nullptr);
    // Index k holds the pose after k steps, with the start at index 0.
    const std::vector<ShipPose>& ghost = trial.ghost()->poses;
    trial.beginFlight(true);
    MovementKeys thrust;
    thrust.w = true;
    // These steps only run the player's clock to 400; where the ship is comes from the shipAt()
    // calls below.
    for (uint64_t step = 1; step <= 400; ++step) {
        trial.step(step, thrust);
    }

    // After 400 steps, where the ghost was after 430 (it flies down the course by then): 30 steps,
    // half a second, ahead; where it was after 370: half a second behind.
    trial.shipAt(ghost[430].position.x);
    HudRace race = raceHudOf(trial, false);
    // The HUD uses the real minus sign U+2212, while the printed course-time line uses a plain
    // hyphen.
    EXPECT_EQ(race.gap, "\u22120.50");
    EXPECT_TRUE(race.ahead);
    trial.shipAt(ghost[370].position.x);
    race = raceHudOf(trial, true);
    EXPECT_EQ(race.gap, "+0.50");
    EXPECT_FALSE(race.ahead);
    EXPECT_TRUE(race.paused);
    EXPECT_EQ(race.clock, "0:06.66") << "400 steps from the first with a key";
}

TEST_F(TimeTrialTest, TheGapCountsEachSideFromItsOwnFirstKey) {
    // The committed win after 90 steps of waiting at the start: its clock starts at step 91, and
    // its course time is the same 656 steps.
    std::string late = committedText("won.replay");
    // The run goes in right after the header line, so the 90 keyless steps come before the first
    // key.
    late.insert(late.find('\n') + 1, "90 -\n");
    folder.write("vorn/best.replay", late);
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    ASSERT_NE(trial.ghost(), nullptr) << out.str();
    // The file now flies 746 steps, but the wait is not counted.
    ASSERT_EQ(trial.bestSteps(), kWonAt);
    const std::vector<ShipPose>& ghost = trial.ghost()->poses;

    // A player who holds W from the first step, at the ghost's pace on the clock: as far after k
    // steps as the ghost was k steps after its own first key.
    trial.beginFlight(true);
    MovementKeys thrust;
    thrust.w = true;
    for (uint64_t step = 1; step <= 500; ++step) {
        trial.step(step, thrust);
        // The ghost's poses include its wait, hence the offset: the player's step 300 is matched
        // with pose 390, which is 300 steps after the ghost's first key.
        trial.shipAt(ghost[90 + step].position.x);
        if (step == 300 || step == 400 || step == 500) {
            EXPECT_EQ(raceHudOf(trial, false).gap, "0.00") << "after " << step << " steps";
        }
    }
    // At the finish, the difference of the two course times.
    KeyRecorder keys;
    // One recorded step is enough, since checkNewBest() is not called and these keys are never
    // flown again. The difference is 600 - 656 = -56 steps, or -0.93 s.
    keys.add(thrust);
    trial.won(600, keys.runs());
    EXPECT_NE(out.str().find("GAME: course time 0:10.00 (best 0:10.93, -0.93)"), std::string::npos) << out.str();
}

TEST_F(TimeTrialTest, AWinWhoseKeysFlyAnotherTimeIsNoBest) {
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    trial.beginFlight(true);
    // The committed win's keys, said to have won 100 steps before they reach the finish.
    KeyPlayback playback(committedRuns("won.replay"));
    KeyRecorder flight;
    // Stops after 556 steps, so the recorded keys end before the ship reaches the finish.
    for (uint64_t step = 1; step <= kWonAt - 100; ++step) {
        const MovementKeys keys = playback.next();
        flight.add(keys);
        trial.step(step, keys);
    }
    trial.won(kWonAt - 100, flight.runs());
    // won() takes the claimed time as it is; only the second flight in checkNewBest() can turn it
    // down.
    ASSERT_TRUE(trial.newBestPending()) << "faster than no best at all";
    trial.checkNewBest();

    EXPECT_NE(out.str().find("WARNING: the flight's keys, flown again, did not give its course time; not kept as "
                             "the best"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("GAME: new best"), std::string::npos) << out.str();
    // The win itself still stands with its claimed time, 556 steps or 0:09.26; it just does not
    // count as a best.
    EXPECT_FALSE(trial.lastWin()->newBest);
    EXPECT_FALSE(std::filesystem::exists(bestPath()));
    EXPECT_FALSE(trial.bestSteps().has_value());
    EXPECT_EQ(trial.ghost(), nullptr);
    const std::vector<std::string> results = {"Time 0:09.26"};
    EXPECT_EQ(raceHudOf(trial, false).results, results);
}

TEST_F(TimeTrialTest, ATieKeepsTheBestThatWasThere) {
    const std::string best = committedText("won.replay");
    folder.write("vorn/best.replay", best);
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    // Flies the very keys that are already kept, so both times are 656 steps. A new best has to be
    // strictly faster.
    flyTheWin(trial, true);

    EXPECT_NE(out.str().find(std::string("GAME: course time ") + kWonTime + " (best " + kWonTime + ", 0.00)"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("new best"), std::string::npos) << out.str();
    EXPECT_EQ(contentOf(bestPath()), best);
    const std::vector<std::string> results = {std::string("Time ") + kWonTime,
                                              std::string("Best ") + kWonTime + "   0.00"};
    EXPECT_EQ(raceHudOf(trial, false).results, results);
}

TEST_F(TimeTrialTest, AReplayedWinNeverBecomesTheBest) {
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    // Same keys and time as the keyboard win that is kept; only the flag given to beginFlight()
    // differs.
    flyTheWin(trial, false);
    EXPECT_NE(out.str().find(std::string("GAME: course time ") + kWonTime), std::string::npos) << out.str();
    EXPECT_FALSE(trial.lastWin()->newBest);
    EXPECT_FALSE(std::filesystem::exists(bestPath()));
    EXPECT_EQ(trial.ghost(), nullptr);
}

TEST_F(TimeTrialTest, WithNowhereToKeepItANewBestIsRacedAndSaidToBeUnsaved) {
    TimeTrialOptions nowhere = options();
    // Without a path only the save fails; the checked flight still becomes the best and the ghost
    // in memory.
    nowhere.bestPath.clear();
    TimeTrial trial(out);
    trial.load(nowhere, generatedCourseModels());
    flyTheWin(trial, true);
    EXPECT_NE(out.str().find("WARNING: cannot save the best flight"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("kept in"), std::string::npos) << out.str();
    ASSERT_NE(trial.ghost(), nullptr) << "the best of this run all the same";
    EXPECT_EQ(trial.bestSteps(), kWonAt);
}

TEST_F(TimeTrialTest, ADamagedBestIsKeptAsideWhenANewOneIsSaved) {
    // The header is valid and the second line is not a run, so the file is refused by its content.
    const std::string damaged = "vorn-replay 1\nthis is not a run\n";
    folder.write("vorn/best.replay", damaged);
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    flyTheWin(trial, true);

    EXPECT_TRUE(trial.lastWin()->newBest);
    // Saving the new best moves the unreadable file to the same name with ".bad" added, its bytes
    // unchanged.
    EXPECT_EQ(contentOf(bestPath().string() + ".bad"), damaged);
    EXPECT_TRUE(loadReplayFile(bestPath().string()).has_value()) << out.str();
}

TEST_F(TimeTrialTest, AnotherFlightsGhostIsRacedInsteadOfTheBest) {
    TimeTrialOptions raced = options();
    // Runs given here take the ghost's place. No best file exists in this test, so a best could
    // only come from these runs by mistake.
    raced.ghostRuns = committedRuns("won.replay");
    raced.ghostName = "friend.replay";
    TimeTrial trial(out);
    trial.load(raced, generatedCourseModels());
    EXPECT_NE(out.str().find(std::string("GAME: ghost: \"friend.replay\", ") + kWonTime), std::string::npos)
        << out.str();
    ASSERT_NE(trial.ghost(), nullptr);
    EXPECT_FALSE(trial.bestSteps().has_value()) << "a friend's flight is not your best";
}

TEST_F(TimeTrialTest, WithTheGhostOffTheBestStillCounts) {
    folder.write("vorn/best.replay", committedText("won.replay"));
    TimeTrialOptions off = options();
    // Only the ghost is turned off: the best file is still read, so later wins have a time to
    // beat.
    off.ghostShown = false;
    TimeTrial trial(out);
    trial.load(off, generatedCourseModels());
    EXPECT_NE(out.str().find("GAME: no ghost ([game] ghost = false)"), std::string::npos) << out.str();
    EXPECT_EQ(trial.ghost(), nullptr);
    EXPECT_EQ(trial.bestSteps(), kWonAt);
}

TEST_F(TimeTrialTest, TheGhostStaysWhereItCrossed) {
    folder.write("vorn/best.replay", committedText("won.replay"));
    TimeTrial trial(out);
    trial.load(options(), generatedCourseModels());
    ASSERT_NE(trial.ghost(), nullptr);
    const GhostFlight& ghost = *trial.ghost();
    ASSERT_EQ(ghost.poses.size(), kWonAt + 1) << "the start and every step to the finish";
    // The finish plane lies at x = 155; the hull's front crosses it first.
    EXPECT_GT(ghost.poses.back().position.x, 150.0f);
    // Step 1156 is far past the last pose, index 656, so the lookup must hold at the end instead
    // of reading beyond it.
    const ShipPose later = ghost.poseAt(kWonAt + 500, 0.5f);
    EXPECT_EQ(later.position, ghost.poses.back().position);
}

}  // namespace
