// Where the course comes from: `--course N` or `--course daily` on the command line (a bad one a
// misuse), `[game] course` in the settings (a bad one warned about, the course before it kept), and
// [ and ] (or the gamepad's d-pad left and right) asking for the course before or after.
#include "TempFile.h"
#include "app/CommandLine.h"
#include "core/Controls.h"
#include "core/GamepadMapping.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds each of the course inputs through the real parser or handler: argument lists into
// parseCommandLine, pairs of ini files into Settings, key events and gamepad states into Controls
// and mapGamepad. Each table suite pairs a case struct with a TEST_P body, and the case's name
// becomes the test's suffix, so names must stay unique and alphanumeric. The command line is given
// this fixed day, which keeps "daily" at course 325 whenever the tests run, while the settings
// suite follows the real UTC date. Keys and pads end as a signed stepCourse: +1 for each press
// onward, -1 for each press back.
const CalendarDate kToday{2027, 1, 5};  // course 325

struct LineCase {
    std::string name;
    std::vector<std::string> arguments;
    std::optional<CourseChoice> course;
    // Also picks the branch of the test: a misuse case left with an empty text would be checked as
    // a line that plays.
    std::string problem;  ///< part of the misuse's text; empty: none
};

// googletest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CourseArgument : public testing::TestWithParam<LineCase> {};

TEST_P(CourseArgument, IsReadOrAMisuse) {
    const LineCase& c = GetParam();
    // The first entry stands for the program's name, as in main, so a case's own arguments start
    // at index 1.
    std::vector<const char*> argv = {"VORN_VK_Solution"};
    // By reference on purpose: argv keeps pointers into these strings, and a copy made for each
    // turn would leave them dangling.
    for (const std::string& argument : c.arguments) {
        argv.push_back(argument.c_str());
    }
    // Unlike main's argv, this array has no null pointer at its end, so only the count marks where
    // it stops; the "Missing" case ends right after --course.
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data(), kToday);
    if (c.problem.empty()) {
        EXPECT_EQ(line.action, CommandLine::Action::Play) << line.problem;
        EXPECT_EQ(line.course, c.course);
    } else {
        EXPECT_EQ(line.action, CommandLine::Action::Misused);
        EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    }
}

// The limits are tried from both sides: 9999 is taken, 0 and 10000 are refused. A missing value
// differs from a bad one: "-4" and the empty string are quoted back as bad, while "--record" after
// --course counts as no course given.
INSTANTIATE_TEST_SUITE_P(
    Lines, CourseArgument,
    testing::Values(
        LineCase{"None", {}, std::nullopt, ""},
        LineCase{"ANumber", {"--course", "7"}, CourseChoice{7, std::nullopt}, ""},
        LineCase{"TheLast", {"--course", "9999"}, CourseChoice{9999, std::nullopt}, ""},
        LineCase{"Daily", {"--course", "daily"}, CourseChoice{325, kToday}, ""},
        LineCase{"WithARecording", {"--record", "f.replay", "--course", "12"}, CourseChoice{12, std::nullopt}, ""},
        LineCase{"Zero", {"--course", "0"}, std::nullopt, "--course needs a whole number from 1 to 9999, or daily, not \"0\""},
        LineCase{"PastTheLast", {"--course", "10000"}, std::nullopt, "not \"10000\""},
        LineCase{"Negative", {"--course", "-4"}, std::nullopt, "not \"-4\""},
        LineCase{"AWord", {"--course", "weekly"}, std::nullopt, "not \"weekly\""},
        LineCase{"Empty", {"--course", ""}, std::nullopt, "not \"\""},
        LineCase{"Missing", {"--course"}, std::nullopt, "--course needs a course"},
        LineCase{"AnOptionInItsPlace", {"--course", "--record", "f"}, std::nullopt, "--course needs a course"},
        LineCase{"Twice", {"--course", "3", "--course", "4"}, std::nullopt, "--course is given twice"}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(CourseUsage, NamesTheCourseOption) {
    std::ostringstream text;
    printUsage(text, "vorn");
    EXPECT_NE(text.str().find("[--course N|daily]"), std::string::npos) << text.str();
    // The leading newline pins the entry to the start of its own line, so a mention inside the
    // synopsis does not satisfy it.
    EXPECT_NE(text.str().find("\n  --course N "), std::string::npos) << text.str();
}

struct SettingCase {
    std::string name;
    std::string shipped;  ///< the [game] lines of each file
    std::string user;
    // Not looked at when `daily` is set, which is why that row can hold 0.
    uint32_t course;
    bool daily;
    std::string warning;  ///< the whole output but the user file's line, with PATH for the file; "" for none
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class CourseSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(CourseSetting, IsTakenOrWarnedAboutKeepingTheCourseBefore) {
    const SettingCase& c = GetParam();
    TempDir dir;
    const std::string shipped = dir.write("shipped.ini", "[game]\n" + c.shipped);
    const std::string user = dir.write("user.ini", "[game]\n" + c.user);
    // Capturing has to begin before Settings is constructed, since the constructor itself prints
    // the warnings compared below.
    testing::internal::CaptureStdout();
    const Settings settings(shipped, user);
    std::string out = testing::internal::GetCapturedStdout();
    const std::string userLine = "ENGINE: settings from \"" + user + "\" override the shipped ones\n";
    // The user file's line is required too: if it were absent, find would give npos and erase
    // would throw std::out_of_range, failing the test.
    out.erase(out.find(userLine), userLine.size());
    std::string warning = c.warning;
    if (const size_t at = warning.find("PATH"); at != std::string::npos) {
        // The bad value is in the user file whenever that file has lines, otherwise in the shipped
        // one. With 7 shipped and 10000 from the user, the warning names the user file and says it
        // uses 7.
        warning.replace(at, 4, c.user.empty() ? shipped : user);
    }
    // Compares the whole remaining output, so a second warning, or one where none is due, fails as
    // well.
    EXPECT_EQ(out, warning);
    EXPECT_EQ(settings.course.number, c.daily ? dailyCourseNumber(utcDate(std::time(nullptr))) : c.course);
    EXPECT_EQ(settings.course.day.has_value(), c.daily);
}

// The first three rows climb the order of precedence: 1 with nothing given, 7 from the shipped
// file, 12 from the user's over it. "Course = daily" also shows that the key's case does not
// matter.
INSTANTIATE_TEST_SUITE_P(
    Settings, CourseSetting,
    testing::Values(
        SettingCase{"NoneGiven", "", "", 1, false, ""},
        SettingCase{"Shipped", "course = 7\n", "", 7, false, ""},
        SettingCase{"YoursOverTheShipped", "course = 7\n", "course = 12\n", 12, false, ""},
        SettingCase{"TheDaysCourse", "", "Course = daily\n", 0, true, ""},
        SettingCase{"ZeroKeepsTheFirst", "course = 0\n", "",  1, false,
                    "WARNING: course in 'PATH' must be a whole number from 1 to 9999 or daily but is \"0\"; using 1 "
                    "instead.\n"},
        SettingCase{"AWordKeepsTheFirst", "course = seven\n", "", 1, false,
                    "WARNING: course in 'PATH' must be a whole number from 1 to 9999 or daily but is \"seven\"; using "
                    "1 instead.\n"},
        SettingCase{"YoursBadKeepsTheShipped", "course = 7\n", "course = 10000\n", 7, false,
                    "WARNING: course in 'PATH' must be a whole number from 1 to 9999 or daily but is \"10000\"; using "
                    "7 instead.\n"},
        SettingCase{"Empty", "course =\n", "", 1, false,
                    "WARNING: course in 'PATH' must be a whole number from 1 to 9999 or daily but is \"\"; using 1 "
                    "instead.\n"}),
    [](const testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

// Sends a GLFW key event without a window, scancode or modifiers. It does not name the Controls
// object it acts on, so a test constructs one first and reads the effect there.
void key(int key, int action) { Controls::keyCallback(nullptr, key, 0, action, 0); }

struct KeyCase {
    std::string name;
    std::vector<int> presses;  ///< each a press, a repeat and a release
    int stepCourse;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class CourseKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(CourseKeys, AskForTheCourseBeforeOrAfterOnEachPress) {
    Controls controls(nullptr);
    for (int press : GetParam().presses) {
        key(press, GLFW_PRESS);
        // A repeat must add nothing: three presses of ] send nine events here and still ask for 3,
        // and ] followed by [ cancels to 0.
        key(press, GLFW_REPEAT);
        key(press, GLFW_RELEASE);
    }
    EXPECT_EQ(controls.requests.stepCourse, GetParam().stepCourse);
    EXPECT_FALSE(controls.requests.restart);
    EXPECT_EQ(controls.keys, MovementKeys{}) << "no movement key";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CourseKeys,
    testing::Values(KeyCase{"RightBracket", {GLFW_KEY_RIGHT_BRACKET}, 1},
                    KeyCase{"LeftBracket", {GLFW_KEY_LEFT_BRACKET}, -1},
                    KeyCase{"ThreeOn", {GLFW_KEY_RIGHT_BRACKET, GLFW_KEY_RIGHT_BRACKET, GLFW_KEY_RIGHT_BRACKET}, 3},
                    KeyCase{"OnAndBack", {GLFW_KEY_RIGHT_BRACKET, GLFW_KEY_LEFT_BRACKET}, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Builds a pad at rest with just the listed buttons down; the zeroed state already means released,
// as GLFW_RELEASE is 0.
GLFWgamepadstate padWith(std::vector<int> buttons) {
    GLFWgamepadstate state{};
    // GLFW reports a released trigger as -1, so the zero left by the initialiser would read as
    // half pulled.
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    for (int button : buttons) {
        state.buttons[button] = GLFW_PRESS;
    }
    return state;
}

struct PadCase {
    std::string name;
    std::vector<int> before;
    std::vector<int> now;
    int stepCourse;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class CourseDpad : public testing::TestWithParam<PadCase> {};

TEST_P(CourseDpad, StepsOnThePressOnly) {
    const PadCase& c = GetParam();
    // The current state comes first and the previous one second; swapped, a press would look like
    // a release. Right down in both is a hold and gives 0, and left and right pressed together
    // cancel to 0.
    const GamepadActions actions = mapGamepad(padWith(c.now), padWith(c.before), 0.1);
    EXPECT_EQ(actions.stepCourse, c.stepCourse);
    EXPECT_EQ(actions.keys, MovementKeys{}) << "the d-pad holds no movement key";
    EXPECT_FALSE(actions.restartWhenDecided);
}

INSTANTIATE_TEST_SUITE_P(
    Gamepad, CourseDpad,
    testing::Values(PadCase{"RightPressed", {}, {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}, 1},
                    PadCase{"LeftPressed", {}, {GLFW_GAMEPAD_BUTTON_DPAD_LEFT}, -1},
                    PadCase{"RightHeld", {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}, {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}, 0},
                    PadCase{"BothPressed", {}, {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT}, 0},
                    PadCase{"UpAndDownStepNothing", {}, {GLFW_GAMEPAD_BUTTON_DPAD_UP, GLFW_GAMEPAD_BUTTON_DPAD_DOWN}, 0}),
    [](const testing::TestParamInfo<PadCase>& info) { return info.param.name; });

TEST(CourseDpad, EachPressOfThePadIsAskedForUntilTheEngineTakesIt) {
    // Keeps what Controls prints about pads out of the test log. The capture is ended at the
    // bottom, because googletest allows only one stdout capture at a time.
    testing::internal::CaptureStdout();
    Controls controls(nullptr);
    const GLFWgamepadstate rest = padWith({});
    const GLFWgamepadstate right = padWith({GLFW_GAMEPAD_BUTTON_DPAD_RIGHT});
    // Starts from rest so that the next poll is a change from up to down. The five polls read up,
    // down, down, up, down, which makes two presses.
    controls.gamepadPolled(0, "pad", rest, 0.1);
    controls.gamepadPolled(0, "pad", right, 0.1);
    controls.gamepadPolled(0, "pad", right, 0.1);
    controls.gamepadPolled(0, "pad", rest, 0.1);
    controls.gamepadPolled(0, "pad", right, 0.1);
    EXPECT_EQ(controls.requests.stepCourse, 2) << "two presses, however long each is held";
    // A pad that arrives with the d-pad held has not pressed it.
    controls.requests = FlightRequests{};
    // Index -1 without a name means no pad is there, so pad 1 is a new arrival in the next poll.
    // Its held button follows a poll at rest, yet must not pass for a press.
    controls.gamepadPolled(-1, nullptr, rest, 0.1);
    controls.gamepadPolled(1, "pad", right, 0.1);
    EXPECT_EQ(controls.requests.stepCourse, 0);
    testing::internal::GetCapturedStdout();
}

}  // namespace
