#include "core/GamepadMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// An axis of the left stick holds its key when it has at least this share of the lean: eight
// sectors of 45°, the diagonals holding two keys.
const float kSectorShare = static_cast<float>(std::sin(std::acos(-1.0) / 8.0));
// Seconds: longer frames move the camera as far as this one.
constexpr double kLongestFrame = 0.25;

bool pressed(const GLFWgamepadstate& state, int button) { return state.buttons[button] == GLFW_PRESS; }

MovementKeys stickKeys(float x, float y) {
    MovementKeys keys;
    const float lean = std::hypot(x, y);
    if (!(lean > kStickDeadZone)) {
        return keys;
    }
    const float least = lean * kSectorShare;
    // GLFW's y axis grows downwards: up is forward.
    keys.w = -y > least;
    keys.s = y > least;
    keys.a = -x > least;
    keys.d = x > least;
    return keys;
}

// The lean past the dead zone, from 0 at its edge to 1 at the rim, in the stick's direction.
void leanPastDeadZone(float x, float y, double& outX, double& outY) {
    outX = 0.0;
    outY = 0.0;
    const double lean = std::hypot(static_cast<double>(x), static_cast<double>(y));
    if (!(lean > kStickDeadZone)) {
        return;
    }
    const double scale = std::min((lean - kStickDeadZone) / (1.0 - kStickDeadZone), 1.0) / lean;
    outX = x * scale;
    outY = y * scale;
}

// A trigger reads -1 at rest and 1 pulled fully; the pull past its dead zone, 0 to 1.
double triggerPull(float axis) {
    const double travel = std::clamp((static_cast<double>(axis) + 1.0) * 0.5, 0.0, 1.0);
    return std::max(0.0, (travel - kTriggerDeadZone) / (1.0 - kTriggerDeadZone));
}

}  // namespace

GamepadActions mapGamepad(const GLFWgamepadstate& now, const GLFWgamepadstate& before, double seconds) {
    GamepadActions actions;
    actions.keys = stickKeys(now.axes[GLFW_GAMEPAD_AXIS_LEFT_X], now.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);
    actions.keys.q = pressed(now, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER);
    actions.keys.e = pressed(now, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER);
    actions.keys.space = pressed(now, GLFW_GAMEPAD_BUTTON_A);
    const auto wentDown = [&](int button) { return pressed(now, button) && !pressed(before, button); };
    actions.restartWhenDecided = wentDown(GLFW_GAMEPAD_BUTTON_START);
    actions.stepCourse = (wentDown(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT) ? 1 : 0) - (wentDown(GLFW_GAMEPAD_BUTTON_DPAD_LEFT) ? 1 : 0);

    // Rates, so that a held stick or trigger moves the camera as far at any frame rate; a stalled
    // frame does not fling it.
    const double frame = seconds > 0.0 ? std::min(seconds, kLongestFrame) : 0.0;
    double leanX = 0.0;
    double leanY = 0.0;
    leanPastDeadZone(now.axes[GLFW_GAMEPAD_AXIS_RIGHT_X], now.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y], leanX, leanY);
    const double pixels = kStickPixelsPerSecond * frame;
    // Leaning right or down drags right or down, as the mouse would.
    if (pressed(now, GLFW_GAMEPAD_BUTTON_RIGHT_THUMB)) {
        actions.panX = leanX * pixels;
        actions.panY = leanY * pixels;
    } else {
        actions.turnX = leanX * pixels;
        actions.turnY = leanY * pixels;
    }
    const double zoom = (triggerPull(now.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]) -
                         triggerPull(now.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER])) *
                        kTriggerZoomPerSecond * frame;
    actions.zoom = static_cast<float>(zoom);
    return actions;
}
