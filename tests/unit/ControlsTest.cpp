/*
 * Drives the input state through GLFW-style callbacks and gamepad polls, and checks what is left
 * in it for the engine to read. The fixture owns the state; the static callbacks get a null window
 * and must still reach that object, so it has to exist before one is called. Keyboard and pad keep
 * separate movement keys, which `heldKeys` joins, while wheel and triggers change one shared zoom.
 * Polls depend on the one before them, since arrival, departure and a press of Start are
 * differences between two polls. Tests that must rule out side effects turn the whole state into a
 * tuple and compare it with the state at start.
 */
#include "core/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// The callbacks are driven directly; a null window stands for the one GLFW would pass.
void key(int key, int action, int mods = 0) { Controls::keyCallback(nullptr, key, 0, action, mods); }

// GoogleTest builds a new fixture for each test, so held keys, toggles and requests do not carry
// over from one test to the next.
class ControlsTest : public testing::Test {
protected:
    ControlsTest() : controls(nullptr) {}
    Controls controls;
};

// Other tests count from these values: the zoom sums start at 10, the tessellation cycle at 3 and
// the cull mode cycle at 0. A changed default has to be followed there as well.
TEST_F(ControlsTest, StartsWithDocumentedDefaults) {
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 10.0f);
    EXPECT_TRUE(controls.mouse.followPlayer);
    EXPECT_FALSE(controls.mouse.leftButton);
    EXPECT_FALSE(controls.switches.wireframe);
    EXPECT_FALSE(controls.switches.physicsDebug);
    EXPECT_EQ(controls.switches.tessellationLevel, 3);
    EXPECT_EQ(controls.switches.cullMode, 0);
}

struct MovementCase {
    int key;
    // Picks the flag inside `MovementKeys` that this key must set, so that one test body can serve
    // all the rows.
    bool MovementKeys::*flag;
    const char* name;
};

// `WithParamInterface` adds only the parameter. `TestWithParam` would bring in a second
// `testing::Test` base beside the one from `ControlsTest`.
class MovementKey : public ControlsTest, public testing::WithParamInterface<MovementCase> {};

// GLFW sends one press, then repeats while the key is down, then one release. A repeat must not
// clear the flag, or the ship would stop moving while the player still holds the key.
TEST_P(MovementKey, HeldAcrossRepeatsAndClearedOnRelease) {
    const auto [glfwKey, flag, name] = GetParam();
    key(glfwKey, GLFW_PRESS);
    EXPECT_TRUE(controls.keys.*flag);
    for (int i = 0; i < 5; ++i) {
        key(glfwKey, GLFW_REPEAT);
        EXPECT_TRUE(controls.keys.*flag);
    }
    key(glfwKey, GLFW_RELEASE);
    EXPECT_FALSE(controls.keys.*flag);
}

INSTANTIATE_TEST_SUITE_P(Controls, MovementKey,
                         testing::Values(MovementCase{GLFW_KEY_W, &MovementKeys::w, "W"},
                                         MovementCase{GLFW_KEY_S, &MovementKeys::s, "S"},
                                         MovementCase{GLFW_KEY_A, &MovementKeys::a, "A"},
                                         MovementCase{GLFW_KEY_D, &MovementKeys::d, "D"},
                                         MovementCase{GLFW_KEY_Q, &MovementKeys::q, "Q"},
                                         MovementCase{GLFW_KEY_E, &MovementKeys::e, "E"},
                                         MovementCase{GLFW_KEY_SPACE, &MovementKeys::space, "Space"}),
                         [](const testing::TestParamInfo<MovementCase>& info) { return info.param.name; });

struct ToggleCase {
    int key;
    // A function instead of a member pointer, because the flags live in different structs:
    // `followPlayer` in the mouse state, the others in the render switches.
    bool (*read)(const Controls&);
    const char* name;
};

class ToggleKey : public ControlsTest, public testing::WithParamInterface<ToggleCase> {};

// The toggle waits for the release, so a key held down for long, with its many repeats, still
// counts once.
TEST_P(ToggleKey, TogglesOnceOnReleaseOnly) {
    const auto [glfwKey, read, name] = GetParam();
    // Read and not assumed to be false: F3 starts switched on, F1 and F4 start switched off.
    const bool before = read(controls);
    key(glfwKey, GLFW_PRESS);
    key(glfwKey, GLFW_REPEAT);
    EXPECT_EQ(read(controls), before) << "press and repeat must not toggle";
    key(glfwKey, GLFW_RELEASE);
    EXPECT_EQ(read(controls), !before);
    // The second round has to lead back to the first value, which a key that only switches on, or
    // only off, would not do.
    key(glfwKey, GLFW_PRESS);
    key(glfwKey, GLFW_RELEASE);
    EXPECT_EQ(read(controls), before);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ToggleKey,
    testing::Values(ToggleCase{GLFW_KEY_F1, [](const Controls& c) { return c.switches.wireframe; }, "F1"},
                    ToggleCase{GLFW_KEY_F3, [](const Controls& c) { return c.mouse.followPlayer; }, "F3"},
                    ToggleCase{GLFW_KEY_F4, [](const Controls& c) { return c.switches.physicsDebug; }, "F4"},
                    ToggleCase{GLFW_KEY_F5, [](const Controls& c) { return c.switches.passthrough; }, "F5"},
                    ToggleCase{GLFW_KEY_F7, [](const Controls& c) { return c.switches.timings; }, "F7"}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

TEST_F(ControlsTest, CycleKeysStepOnEachRelease) {
    struct Cycle {
        int key;
        uint8_t RenderSwitches::*value;
        // The values expected after the first release, the second and so on, counted from the
        // default.
        std::vector<int> sequence;
    };
    // Both lists run past the wrap. Cull mode goes from 0 to 1 and 2, then back to 0; tessellation
    // goes from 3 to 5 and 7, then starts again at 1, not at 3.
    const Cycle cycles[] = {
        {GLFW_KEY_F2, &RenderSwitches::cullMode, {1, 2, 0, 1}},
        {GLFW_KEY_F6, &RenderSwitches::tessellationLevel, {5, 7, 1, 3, 5}},
    };
    for (const Cycle& cycle : cycles) {
        for (int expected : cycle.sequence) {
            key(cycle.key, GLFW_PRESS);
            key(cycle.key, GLFW_RELEASE);
            EXPECT_EQ(controls.switches.*cycle.value, expected) << "key " << cycle.key;
        }
    }
}

// Every field of the input state, to compare a whole state with the one expected.
auto fieldsOf(const MouseState& m, const MovementKeys& k, const MovementKeys& pad, const RenderSwitches& r,
              const FlightRequests& f, bool screenshot, bool muted, bool fullScreen, bool focusLost) {
    // A field left out here can change without a whole-state comparison noticing, so a new field
    // of these structs belongs in the list. The tuple holds copies, which makes it safe to build
    // from temporaries.
    return std::make_tuple(m.cursorX, m.cursorY, m.leftButton, m.rightButton, m.zoom, m.followPlayer, m.padTurnX,
                           m.padTurnY, m.padPanX, m.padPanY, k.w, k.s, k.a, k.d, k.q, k.e, k.space, pad.w, pad.s,
                           pad.a, pad.d, pad.q, pad.e, pad.space, r.wireframe, r.physicsDebug, r.passthrough,
                           r.tessellationLevel, r.cullMode, r.timings, f.restart, f.restartWhenDecided, f.togglePause,
                           screenshot, muted, fullScreen, focusLost);
}

// Goes through the overload above so that actual and expected tuples have the same order and
// length.
auto fieldsOf(const Controls& c) {
    return fieldsOf(c.mouse, c.keys, c.padKeys, c.switches, c.requests, c.screenshotRequested, c.muted,
                    c.fullScreenRequested, c.focusLost);
}

/// The state at start but for these requests.
auto startFieldsWith(const FlightRequests& requests, bool screenshot, bool muted = false, bool fullScreen = false,
                     bool focusLost = false) {
    // Assumes that a new `Controls` holds default-built structs. Only requests, screenshot, mute,
    // full screen and focus can be set apart from that, so any other change shows up as a
    // difference.
    return fieldsOf(MouseState{}, MovementKeys{}, MovementKeys{}, RenderSwitches{}, requests, screenshot, muted,
                    fullScreen, focusLost);
}

// A single release per key leaves a toggle bound by mistake flipped, where two would hide it.
// `GLFW_KEY_UNKNOWN` is -1, which GLFW reports for keys it has no name for, so the key code cannot
// be used as an array index unchecked.
TEST_F(ControlsTest, UnboundKeysChangeNothing) {
    // Letters and function keys next to the bound ones, and keys a player may hit by chance.
    const int unbound[] = {GLFW_KEY_X,   GLFW_KEY_F,      GLFW_KEY_T,         GLFW_KEY_O,          GLFW_KEY_F8,
                           GLFW_KEY_F9,  GLFW_KEY_F10,    GLFW_KEY_F14,       GLFW_KEY_F13,        GLFW_KEY_TAB,
                           GLFW_KEY_UP,  GLFW_KEY_KP_ADD, GLFW_KEY_BACKSPACE, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_UNKNOWN};
    for (int k : unbound) {
        key(k, GLFW_PRESS);
        key(k, GLFW_REPEAT);
        key(k, GLFW_RELEASE);
    }
    EXPECT_EQ(fieldsOf(controls), startFieldsWith(FlightRequests{}, false));
}

// ---- What the keys ask of the flight and the window, until the engine takes it ----------------

struct RequestCase {
    const char* name;
    int key;
    int presses;  ///< each a press, a repeat and a release
    // In the order `restart`, `restartWhenDecided`, `togglePause`.
    FlightRequests requests;
    bool screenshot;
    bool muted = false;
    bool fullScreen = false;
    // Modifier bits sent with the press, the repeat and the release alike. They decide what Enter
    // means: with Alt it asks for full screen and for no new flight, with Shift it is a plain
    // Enter.
    int mods = 0;
};

class RequestKey : public ControlsTest, public testing::WithParamInterface<RequestCase> {};

// The repeat and the release must add nothing to the press. For P this shows at once: the press
// turns the request on, and a repeat that counted as well would turn it off again, so the "P" row
// would fail.
TEST_P(RequestKey, AsksOnThePressAndChangesNothingElse) {
    const RequestCase& c = GetParam();
    for (int press = 0; press < c.presses; ++press) {
        key(c.key, GLFW_PRESS, c.mods);
        key(c.key, GLFW_REPEAT, c.mods);
        key(c.key, GLFW_RELEASE, c.mods);
    }
    EXPECT_EQ(fieldsOf(controls), startFieldsWith(c.requests, c.screenshot, c.muted, c.fullScreen));
}

// The Controls table of README.md: R flies again at once, Enter (either one) on the won or lost
// screen, P pauses and resumes (so two presses before the engine looks ask for nothing), F12 saves
// the window, M mutes and unmutes, F11 or Alt+Enter swaps window and full screen (Alt+Enter never
// flies again). A request stays asked for however often its key is pressed.
INSTANTIATE_TEST_SUITE_P(
    Controls, RequestKey,
    testing::Values(RequestCase{"R", GLFW_KEY_R, 1, {true, false, false}, false},
                    RequestCase{"RTwice", GLFW_KEY_R, 2, {true, false, false}, false},
                    RequestCase{"Enter", GLFW_KEY_ENTER, 1, {false, true, false}, false},
                    RequestCase{"KeypadEnter", GLFW_KEY_KP_ENTER, 1, {false, true, false}, false},
                    RequestCase{"P", GLFW_KEY_P, 1, {false, false, true}, false},
                    RequestCase{"PTwice", GLFW_KEY_P, 2, {false, false, false}, false},
                    RequestCase{"PThrice", GLFW_KEY_P, 3, {false, false, true}, false},
                    RequestCase{"F12", GLFW_KEY_F12, 1, {false, false, false}, true},
                    RequestCase{"F12Twice", GLFW_KEY_F12, 2, {false, false, false}, true},
                    RequestCase{"M", GLFW_KEY_M, 1, {false, false, false}, false, true},
                    RequestCase{"MTwice", GLFW_KEY_M, 2, {false, false, false}, false, false},
                    RequestCase{"F11", GLFW_KEY_F11, 1, {false, false, false}, false, false, true},
                    RequestCase{"F11Twice", GLFW_KEY_F11, 2, {false, false, false}, false, false, true},
                    RequestCase{"AltEnter", GLFW_KEY_ENTER, 1, {}, false, false, true, GLFW_MOD_ALT},
                    RequestCase{"AltKeypadEnter", GLFW_KEY_KP_ENTER, 1, {}, false, false, true, GLFW_MOD_ALT},
                    RequestCase{"ShiftEnter", GLFW_KEY_ENTER, 1, {false, true, false}, false, false, false,
                                GLFW_MOD_SHIFT}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// The request is there as soon as the key goes down, before its release.
TEST_F(ControlsTest, RequestsAnswerThePressAtOnce) {
    // No release is sent for any of the four keys, so whatever is found below was asked by the
    // press alone.
    key(GLFW_KEY_R, GLFW_PRESS);
    key(GLFW_KEY_KP_ENTER, GLFW_PRESS);
    key(GLFW_KEY_P, GLFW_PRESS);
    key(GLFW_KEY_F12, GLFW_PRESS);
    EXPECT_EQ(fieldsOf(controls), startFieldsWith(FlightRequests{true, true, true}, true));
}

// Losing the keyboard's focus is told once until taken; getting it back tells nothing.
TEST_F(ControlsTest, FocusLossIsToldAndFocusGainIsNot) {
    // The gain comes first, while nothing has been lost yet, to show that it sets nothing by
    // itself.
    Controls::focusCallback(nullptr, GLFW_TRUE);
    EXPECT_EQ(fieldsOf(controls), startFieldsWith(FlightRequests{}, false));
    Controls::focusCallback(nullptr, GLFW_FALSE);
    // Regaining the focus must not wipe out the loss before the engine has seen it, so the flag is
    // still expected below.
    Controls::focusCallback(nullptr, GLFW_TRUE);
    EXPECT_EQ(fieldsOf(controls), startFieldsWith(FlightRequests{}, false, false, false, true));
}

TEST_F(ControlsTest, MouseButtonsFollowPressAndRelease) {
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    EXPECT_TRUE(controls.mouse.leftButton);
    EXPECT_FALSE(controls.mouse.rightButton);
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    // Letting go of the left button while the right one is down must leave the right one held.
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    EXPECT_FALSE(controls.mouse.leftButton);
    EXPECT_TRUE(controls.mouse.rightButton);
    // The middle button has no flag here; it must not be mistaken for either of the other two.
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, 0);
    EXPECT_FALSE(controls.mouse.leftButton);
    EXPECT_TRUE(controls.mouse.rightButton);
}

// Each unit of the wheel takes half a unit off the zoom: 10 - 0.5 = 9.5, then 9.5 + 1 = 10.5, then
// 10.5 - 15 = -4.5. The last value is below zero on purpose, as no limit is applied here.
TEST_F(ControlsTest, ScrollZoomsByHalfUnitsWithoutBounds) {
    Controls::scrollCallback(nullptr, 0.0, 1.0);
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 9.5f);
    Controls::scrollCallback(nullptr, 3.0, -2.0);  // x offset is ignored
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 10.5f);
    Controls::scrollCallback(nullptr, 0.0, 30.0);
    EXPECT_FLOAT_EQ(controls.mouse.zoom, -4.5f);
}

// ---- The gamepad: what a poll finds, as the GLFW glue hands it on ----------------------------

GLFWgamepadstate padAtRest() {
    // All zeros is not a pad at rest: GLFW's triggers run from -1, released, to 1, fully pulled,
    // so 0 would mean half pulled. For the sticks 0 is the middle.
    GLFWgamepadstate state{};
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return state;
}

GLFWgamepadstate padHolding(int button) {
    GLFWgamepadstate state = padAtRest();
    state.buttons[button] = GLFW_PRESS;
    return state;
}

// Replaces one axis of a pad at rest. On a stick's Y axis -1 is up or forward; on a trigger 1 is
// fully pulled.
GLFWgamepadstate padLeaning(int axis, float value) {
    GLFWgamepadstate state = padAtRest();
    state.axes[axis] = value;
    return state;
}

// Seconds since the last poll, for tests in which the length of the frame does not matter.
constexpr double kFrame = 0.02;
// What goes with index -1, when there is no pad. Its triggers are 0, which would read as half
// pulled if the state were used in spite of the index.
const GLFWgamepadstate kNoPad{};

// A movement key is held while the keyboard or the pad holds it: neither one's release lets go of
// what the other holds.
TEST_F(ControlsTest, KeyboardAndGamepadHoldTheMovementKeysTogether) {
    // The first poll with a pad prints a line, which is kept out of the test's output. GoogleTest
    // allows one capture of standard output at a time, so it has to be ended before the test
    // returns; `EXPECT_` checks carry on after a failure and so do not skip that.
    testing::internal::CaptureStdout();
    const GLFWgamepadstate forward = padLeaning(GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f);
    key(GLFW_KEY_W, GLFW_PRESS);
    controls.gamepadPolled(0, "pad", padAtRest(), kFrame);
    EXPECT_TRUE(controls.heldKeys().w) << "the pad at rest lets go of the keyboard's W";

    // The pad takes hold of W before the keyboard lets go, so there is no moment at which nobody
    // holds it.
    controls.gamepadPolled(0, "pad", forward, kFrame);
    key(GLFW_KEY_W, GLFW_RELEASE);
    EXPECT_TRUE(controls.heldKeys().w) << "the keyboard's release lets go of the pad's W";

    key(GLFW_KEY_SPACE, GLFW_PRESS);
    // A poll replaces what the pad held before: the stick is back in the middle, so W is gone and
    // only the bumper's Q remains. In the expected braces Q is fifth and Space seventh.
    controls.gamepadPolled(0, "pad", padHolding(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER), kFrame);
    EXPECT_EQ(controls.heldKeys(), (MovementKeys{false, false, false, false, true, false, true}))
        << "Q from the pad and Space from the keyboard";

    // Now both sides let go, and nothing may stay behind from either of them.
    controls.gamepadPolled(0, "pad", padAtRest(), kFrame);
    key(GLFW_KEY_SPACE, GLFW_RELEASE);
    EXPECT_EQ(controls.heldKeys(), MovementKeys{});
    testing::internal::GetCapturedStdout();
}

TEST_F(ControlsTest, AGamepadThatLeavesLetsGoOfItsKeys) {
    testing::internal::CaptureStdout();
    controls.gamepadPolled(0, "pad", padHolding(GLFW_GAMEPAD_BUTTON_A), kFrame);
    EXPECT_TRUE(controls.heldKeys().space);
    // The pad vanishes with its button still down, so no released state arrives. Without clearing
    // its keys here, Space would stay held for good.
    controls.gamepadPolled(-1, nullptr, kNoPad, kFrame);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(controls.heldKeys(), MovementKeys{});
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 10.0f) << "no pad reads as triggers half pulled";
}

TEST_F(ControlsTest, AGamepadsArrivalAndDepartureAreSaidOnceEach) {
    testing::internal::CaptureStdout();
    // Having no pad from the start is not a departure and prints nothing.
    controls.gamepadPolled(-1, nullptr, kNoPad, kFrame);
    controls.gamepadPolled(2, "Pad One", padAtRest(), kFrame);
    controls.gamepadPolled(2, "Pad One", padAtRest(), kFrame);
    // This poll brings a null name, yet the message has to say "Pad One", so the name must have
    // been kept from the arrival.
    controls.gamepadPolled(-1, nullptr, kNoPad, kFrame);
    controls.gamepadPolled(-1, nullptr, kNoPad, kFrame);
    controls.gamepadPolled(0, "Pad Two", padAtRest(), kFrame);
    controls.gamepadPolled(0, "Pad Two", padAtRest(), kFrame);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ENGINE: gamepad connected: \"Pad One\"\n"
              "ENGINE: gamepad disconnected: \"Pad One\"\n"
              "ENGINE: gamepad connected: \"Pad Two\"\n");
}

TEST_F(ControlsTest, StartAsksForANewFlightOnceForEachPress) {
    testing::internal::CaptureStdout();
    const GLFWgamepadstate start = padHolding(GLFW_GAMEPAD_BUTTON_START);
    // Start counts only as a change from up to down on a pad already known, so a poll at rest has
    // to come before the press.
    controls.gamepadPolled(0, "pad", padAtRest(), kFrame);
    controls.gamepadPolled(0, "pad", start, kFrame);
    EXPECT_EQ(fieldsOf(controls), startFieldsWith(FlightRequests{false, true, false}, false))
        << "Start asks what Enter asks, and nothing else";
    controls.requests = FlightRequests{};  // taken by the engine
    controls.gamepadPolled(0, "pad", start, kFrame);
    EXPECT_FALSE(controls.requests.restartWhenDecided) << "held, not pressed again";
    // A pad that arrives with Start held has not pressed it.
    controls.gamepadPolled(-1, nullptr, kNoPad, kFrame);
    // The departure before this must also forget the old button state, and the arrival must take
    // Start as already down, or a new flight would be asked for without a press.
    controls.gamepadPolled(1, "pad", start, kFrame);
    EXPECT_FALSE(controls.requests.restartWhenDecided);
    testing::internal::GetCapturedStdout();
}

// The triggers add to the zoom as the wheel does; the right stick's turn and pan last one frame.
TEST_F(ControlsTest, TheGamepadMovesTheCameraOverTheFrame) {
    testing::internal::CaptureStdout();
    // 10 - 8 * 0.25 = 8. The pad's share grows with the length of the frame, unlike a step of the
    // wheel.
    controls.gamepadPolled(0, "pad", padLeaning(GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f), 0.25);
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 8.0f) << "8 units a second for a quarter second";
    Controls::scrollCallback(nullptr, 0.0, 1.0);
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 7.5f);

    // A full lean gives 100 for a quarter second, that is 400 a second.
    controls.gamepadPolled(0, "pad", padLeaning(GLFW_GAMEPAD_AXIS_RIGHT_X, 1.0f), 0.25);
    EXPECT_DOUBLE_EQ(controls.mouse.padTurnX, 100.0);
    GLFWgamepadstate panning = padLeaning(GLFW_GAMEPAD_AXIS_RIGHT_Y, -1.0f);
    // With the right stick pressed in, the same lean pans instead of turning, so the turn of the
    // frame before has to be back at 0.
    panning.buttons[GLFW_GAMEPAD_BUTTON_RIGHT_THUMB] = GLFW_PRESS;
    controls.gamepadPolled(0, "pad", panning, 0.25);
    EXPECT_DOUBLE_EQ(controls.mouse.padTurnX, 0.0);
    EXPECT_DOUBLE_EQ(controls.mouse.padPanY, -100.0);
    // Turn and pan are set anew by each poll and not added up; otherwise the camera would go on
    // panning after the stick is let go.
    controls.gamepadPolled(0, "pad", padAtRest(), 0.25);
    EXPECT_DOUBLE_EQ(controls.mouse.padPanY, 0.0);
    testing::internal::GetCapturedStdout();
}

}  // namespace
