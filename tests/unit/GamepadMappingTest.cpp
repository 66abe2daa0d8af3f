// The gamepad's state turned into a frame's input: a table of stick, trigger and button states.
#include "core/GamepadMapping.h"
#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kFrame = 0.1;  // seconds: a full lean of the right stick drags 40 pixels
constexpr double kTolerance = 1e-4;

/// A pad's readings; the triggers rest at -1 in GLFW.
struct Pad {
    float leftX = 0.0f;
    float leftY = 0.0f;
    float rightX = 0.0f;
    float rightY = 0.0f;
    float leftTrigger = -1.0f;
    float rightTrigger = -1.0f;
    std::vector<int> buttons = {};
};

GLFWgamepadstate stateOf(const Pad& pad) {
    GLFWgamepadstate state{};
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = pad.leftX;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = pad.leftY;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = pad.rightX;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = pad.rightY;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = pad.leftTrigger;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = pad.rightTrigger;
    for (int button : pad.buttons) {
        state.buttons[button] = GLFW_PRESS;
    }
    return state;
}

const GLFWgamepadstate kAtRest = stateOf(Pad{});

struct MappingCase {
    const char* name;
    Pad pad;
    const char* keys;  ///< the held keys as a replay writes them ("-": none)
    double turnX = 0.0;
    double turnY = 0.0;
    double panX = 0.0;
    double panY = 0.0;
    double zoom = 0.0;
};

class GamepadMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(GamepadMapping, GivesTheKeysAndCameraMovesOfAFrame) {
    const MappingCase& c = GetParam();
    const GamepadActions actions = mapGamepad(stateOf(c.pad), kAtRest, kFrame);
    EXPECT_EQ(keyLetters(actions.keys), c.keys);
    EXPECT_NEAR(actions.turnX, c.turnX, kTolerance);
    EXPECT_NEAR(actions.turnY, c.turnY, kTolerance);
    EXPECT_NEAR(actions.panX, c.panX, kTolerance);
    EXPECT_NEAR(actions.panY, c.panY, kTolerance);
    EXPECT_NEAR(actions.zoom, c.zoom, kTolerance);
    EXPECT_FALSE(actions.restartWhenDecided);
}

// Expected values: 400 pixels a second × 0.1 s = 40 pixels at a full lean; past the dead zone of
// 0.25 the lean counts from 0 (a lean of 0.625 is half way: 20 pixels). A trigger travels from -1
// to 1; past its dead zone of a tenth of that it zooms 8 units a second × 0.1 s = 0.8 when pulled
// fully (the right one closer, so the distance shrinks).
INSTANTIATE_TEST_SUITE_P(
    Gamepad, GamepadMapping,
    testing::Values(
        MappingCase{"AtRest", Pad{}, "-"},
        MappingCase{"SticksInsideTheDeadZone", Pad{0.2f, -0.1f, 0.15f, 0.15f}, "-"},
        MappingCase{"LeftStickUpIsForward", Pad{0.0f, -1.0f}, "W"},
        MappingCase{"LeftStickDownIsBackward", Pad{0.0f, 1.0f}, "S"},
        MappingCase{"LeftStickLeft", Pad{-1.0f, 0.0f}, "A"},
        MappingCase{"LeftStickRight", Pad{1.0f, 0.0f}, "D"},
        MappingCase{"LeftStickJustPastTheDeadZone", Pad{0.0f, -0.3f}, "W"},
        MappingCase{"LeftStickUpRight", Pad{0.7f, -0.7f}, "WD"},
        MappingCase{"LeftStickDownLeft", Pad{-0.7f, 0.7f}, "SA"},
        // 18.4° off straight up is still up; 26.6° is the diagonal's sector (from 22.5°).
        MappingCase{"LeftStickNearlyUp", Pad{0.3f, -0.9f}, "W"},
        MappingCase{"LeftStickPastTheSectorEdge", Pad{0.45f, -0.9f}, "WD"},
        MappingCase{"LeftBumperRollsAsQ", Pad{0, 0, 0, 0, -1, -1, {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER}}, "Q"},
        MappingCase{"RightBumperRollsAsE", Pad{0, 0, 0, 0, -1, -1, {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER}}, "E"},
        MappingCase{"SouthButtonBrakes", Pad{0, 0, 0, 0, -1, -1, {GLFW_GAMEPAD_BUTTON_A}}, "B"},
        MappingCase{"OtherButtonsDoNothing",
                    Pad{0, 0, 0, 0, -1, -1,
                        {GLFW_GAMEPAD_BUTTON_B, GLFW_GAMEPAD_BUTTON_X, GLFW_GAMEPAD_BUTTON_Y, GLFW_GAMEPAD_BUTTON_BACK,
                         GLFW_GAMEPAD_BUTTON_GUIDE, GLFW_GAMEPAD_BUTTON_LEFT_THUMB, GLFW_GAMEPAD_BUTTON_DPAD_UP,
                         GLFW_GAMEPAD_BUTTON_DPAD_LEFT}},
                    "-"},
        MappingCase{"EverythingHeldAtOnce",
                    Pad{0.7f, 0.7f, 0, 0, -1, -1,
                        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, GLFW_GAMEPAD_BUTTON_A}},
                    "SDQEB"},
        MappingCase{"RightStickRightTurnsAsADragRight", Pad{0, 0, 1.0f, 0.0f}, "-", 40.0, 0.0},
        MappingCase{"RightStickLeft", Pad{0, 0, -1.0f, 0.0f}, "-", -40.0, 0.0},
        MappingCase{"RightStickDownTurnsAsADragDown", Pad{0, 0, 0.0f, 1.0f}, "-", 0.0, 40.0},
        MappingCase{"RightStickUp", Pad{0, 0, 0.0f, -1.0f}, "-", 0.0, -40.0},
        MappingCase{"RightStickHalfWayPastTheDeadZone", Pad{0, 0, 0.625f, 0.0f}, "-", 20.0, 0.0},
        MappingCase{"RightStickInACornerLeansNoFurtherThanTheRim", Pad{0, 0, 1.0f, 1.0f}, "-", 28.2843, 28.2843},
        MappingCase{"RightStickPressedInPans",
                    Pad{0, 0, 1.0f, 0.0f, -1, -1, {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB}}, "-", 0.0, 0.0, 40.0, 0.0},
        MappingCase{"RightStickPressedInPansDown",
                    Pad{0, 0, 0.0f, 1.0f, -1, -1, {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB}}, "-", 0.0, 0.0, 0.0, 40.0},
        MappingCase{"BothSticksAtOnce", Pad{0.0f, -1.0f, -1.0f, 0.0f}, "W", -40.0, 0.0},
        MappingCase{"BothSticksOnDiagonals", Pad{-0.7f, -0.7f, 0.0f, 1.0f}, "WA", 0.0, 40.0},
        MappingCase{"RightTriggerZoomsIn", Pad{0, 0, 0, 0, -1.0f, 1.0f}, "-", 0, 0, 0, 0, -0.8},
        MappingCase{"LeftTriggerZoomsOut", Pad{0, 0, 0, 0, 1.0f, -1.0f}, "-", 0, 0, 0, 0, 0.8},
        MappingCase{"BothTriggersCancel", Pad{0, 0, 0, 0, 1.0f, 1.0f}, "-"},
        // Half the travel: (0.5 − 0.1) / 0.9 of the full rate.
        MappingCase{"RightTriggerHalfWay", Pad{0, 0, 0, 0, -1.0f, 0.0f}, "-", 0, 0, 0, 0, -0.8 * 0.4 / 0.9},
        MappingCase{"TriggerInsideItsDeadZone", Pad{0, 0, 0, 0, -0.85f, -0.85f}, "-"}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(GamepadMappingStart, AsksForANewFlightOnThePressOnly) {
    const GLFWgamepadstate held = stateOf(Pad{0, 0, 0, 0, -1, -1, {GLFW_GAMEPAD_BUTTON_START}});
    EXPECT_TRUE(mapGamepad(held, kAtRest, kFrame).restartWhenDecided) << "pressed";
    EXPECT_FALSE(mapGamepad(held, held, kFrame).restartWhenDecided) << "held";
    EXPECT_FALSE(mapGamepad(kAtRest, held, kFrame).restartWhenDecided) << "released";
    EXPECT_FALSE(mapGamepad(kAtRest, kAtRest, kFrame).restartWhenDecided) << "at rest";
}

// The camera moves as far in a second at any frame rate.
TEST(GamepadMappingRates, TenShortFramesMoveAsFarAsOneLongOne) {
    const GLFWgamepadstate now = stateOf(Pad{0, 0, 0.8f, -0.5f, 0.3f, -1.0f});
    const GamepadActions whole = mapGamepad(now, now, 0.1);
    GamepadActions sum;
    for (int frame = 0; frame < 10; ++frame) {
        const GamepadActions part = mapGamepad(now, now, 0.01);
        sum.turnX += part.turnX;
        sum.turnY += part.turnY;
        sum.zoom += part.zoom;
    }
    EXPECT_NE(whole.turnX, 0.0);
    EXPECT_NEAR(sum.turnX, whole.turnX, kTolerance);
    EXPECT_NEAR(sum.turnY, whole.turnY, kTolerance);
    EXPECT_NEAR(sum.zoom, whole.zoom, kTolerance);
}

TEST(GamepadMappingRates, AStalledOrBrokenFrameTimeDoesNotFlingTheCamera) {
    const GLFWgamepadstate now = stateOf(Pad{0, 0, 1.0f, 0.0f, -1.0f, 1.0f});
    // A frame of 2 s moves as far as one of 0.25 s: 100 pixels and 2 units of zoom.
    const GamepadActions stalled = mapGamepad(now, now, 2.0);
    EXPECT_NEAR(stalled.turnX, 100.0, kTolerance);
    EXPECT_NEAR(stalled.zoom, -2.0, kTolerance);
    for (double seconds : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        const GamepadActions none = mapGamepad(now, now, seconds);
        EXPECT_EQ(none.turnX, 0.0) << seconds;
        EXPECT_EQ(none.zoom, 0.0f) << seconds;
    }
}

}  // namespace
