#include "core/Controls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The callbacks are driven directly; a null window stands for the one GLFW would pass.
void key(int key, int action) { Controls::keyCallback(nullptr, key, 0, action, 0); }

class ControlsTest : public testing::Test {
protected:
    ControlsTest() : controls(nullptr) {}
    Controls controls;
};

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
    bool MovementKeys::*flag;
    const char* name;
};

class MovementKey : public ControlsTest, public testing::WithParamInterface<MovementCase> {};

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
    bool (*read)(const Controls&);
    const char* name;
};

class ToggleKey : public ControlsTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleKey, TogglesOnceOnReleaseOnly) {
    const auto [glfwKey, read, name] = GetParam();
    const bool before = read(controls);
    key(glfwKey, GLFW_PRESS);
    key(glfwKey, GLFW_REPEAT);
    EXPECT_EQ(read(controls), before) << "press and repeat must not toggle";
    key(glfwKey, GLFW_RELEASE);
    EXPECT_EQ(read(controls), !before);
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
        std::vector<int> sequence;
    };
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

TEST_F(ControlsTest, OtherKeysChangeNothing) {
    key(GLFW_KEY_X, GLFW_PRESS);
    key(GLFW_KEY_X, GLFW_RELEASE);
    key(GLFW_KEY_F7, GLFW_RELEASE);
    EXPECT_FALSE(controls.switches.wireframe);
    EXPECT_FALSE(controls.switches.physicsDebug);
    EXPECT_FALSE(controls.switches.passthrough);
    EXPECT_TRUE(controls.mouse.followPlayer);
    EXPECT_FALSE(controls.keys.w);
}

TEST_F(ControlsTest, MouseButtonsFollowPressAndRelease) {
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    EXPECT_TRUE(controls.mouse.leftButton);
    EXPECT_FALSE(controls.mouse.rightButton);
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    EXPECT_FALSE(controls.mouse.leftButton);
    EXPECT_TRUE(controls.mouse.rightButton);
    Controls::mouseButtonCallback(nullptr, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, 0);
    EXPECT_FALSE(controls.mouse.leftButton);
    EXPECT_TRUE(controls.mouse.rightButton);
}

TEST_F(ControlsTest, ScrollZoomsByHalfUnitsWithoutBounds) {
    Controls::scrollCallback(nullptr, 0.0, 1.0);
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 9.5f);
    Controls::scrollCallback(nullptr, 3.0, -2.0);  // x offset is ignored
    EXPECT_FLOAT_EQ(controls.mouse.zoom, 10.5f);
    Controls::scrollCallback(nullptr, 0.0, 30.0);
    EXPECT_FLOAT_EQ(controls.mouse.zoom, -4.5f);
}

}  // namespace
