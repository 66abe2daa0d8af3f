// A gamepad's state, in GLFW's standard layout, turned into the game's input for one frame: the
// left stick, the bumpers and the south button hold the movement keys (so a flight from the pad is
// a list of held keys like any other), the right stick moves the camera as a mouse drag does, the
// triggers zoom as the wheel does, and Start asks for a new flight as Enter does.
#pragma once

#include "core/MovementKeys.h"

#include <GLFW/glfw3.h>

/// How far a stick must lean (0 to 1) before it counts: a stick at rest seldom reads 0.
constexpr float kStickDeadZone = 0.25f;
/// How far a trigger must be pulled (a share of its travel) before it zooms.
constexpr float kTriggerDeadZone = 0.1f;
/// The right stick leant all the way: a drag of this many pixels a second.
constexpr double kStickPixelsPerSecond = 400.0;
/// A trigger pulled all the way: the zoom distance changes this much a second (a wheel notch: 0.5).
constexpr double kTriggerZoomPerSecond = 8.0;

/// What the pad asks for over one frame.
struct GamepadActions {
    MovementKeys keys;
    double turnX = 0.0;  ///< orbit, in pixels of a drag with the left mouse button
    double turnY = 0.0;
    double panX = 0.0;  ///< pan, in pixels of a drag with the right mouse button
    double panY = 0.0;
    float zoom = 0.0f;  ///< added to the zoom distance, as the wheel's half units are
    bool restartWhenDecided = false;  ///< Start went down since the last frame
    int stepCourse = 0;  ///< +1: the d-pad's right went down since the last frame, -1: its left (0: both or neither)
};

/// The actions of a frame `seconds` long at whose end the pad reads `now`, after `before` at the
/// frame before. The left stick leant past the dead zone holds W (up), S (down), A (left) or D
/// (right), two of them within 22.5° of a diagonal; the left and right bumpers hold Q and E, the
/// south button (A, cross) Space. The right stick turns the camera, or pans it while pressed in;
/// the right trigger zooms in, the left one out. The d-pad's left and right step to the course
/// before and after, as `[` and `]` do.
GamepadActions mapGamepad(const GLFWgamepadstate& now, const GLFWgamepadstate& before, double seconds);
