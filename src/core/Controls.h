// The input state: camera mouse state, ship movement keys and the render switches on function keys,
// from the keyboard, the mouse and a gamepad.
#pragma once

#include "core/GamepadMapping.h"
#include "core/MovementKeys.h"

#include <cstdint>
#include <string>

#include <GLFW/glfw3.h>

/// Camera input.
struct MouseState {
    double cursorX = 0.0;
    double cursorY = 0.0;
    bool leftButton = false;
    bool rightButton = false;
    float zoom = 10.0f;
    bool followPlayer = true;  ///< F3
    /// The gamepad's right stick over the last frame, in pixels of a drag with the left button
    /// (turn) or the right one (pan).
    double padTurnX = 0.0;
    double padTurnY = 0.0;
    double padPanX = 0.0;
    double padPanY = 0.0;
};

/// Switches toggled on the release of a function key.
struct RenderSwitches {
    bool wireframe = false;          ///< F1
    bool physicsDebug = false;       ///< F4: the physics world drawn as lines over the scene
    bool passthrough = false;        ///< F5: tessellation passes triangles through unrefined
    uint8_t tessellationLevel = 3;   ///< F6: 3, 5, 7, 1, 3, ...
    uint8_t cullMode = 0;            ///< F2: 0 none, 1 back faces, 2 front faces
    bool timings = false;            ///< F7: the timing overlay
};

/// What the keys ask of the flight since the engine last took the requests.
struct FlightRequests {
    bool restart = false;              ///< R: fly again, at once
    bool restartWhenDecided = false;   ///< Enter: fly again, from the won or lost screen only
    bool togglePause = false;          ///< P, an odd number of times
    /// `]` (or the gamepad's d-pad right) less `[` (or d-pad left): the courses to step on by.
    int stepCourse = 0;
};

/// Installs the GLFW input callbacks and keeps what they report. There is exactly one.
class Controls {
public:
    /// A null window gives an input state without installed callbacks (the tests drive those).
    explicit Controls(GLFWwindow* window);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    /// Polls GLFW events (all callbacks run in here), then reads the cursor position and the
    /// gamepad; `frameSeconds` is the frame's length, for the gamepad's rates.
    void update(double frameSeconds);
    /// One look at the gamepad: `joystick` is the pad in use (-1: none) with its name and state.
    /// Says when a pad arrives or leaves and takes what it asks for over `frameSeconds`.
    void gamepadPolled(int joystick, const char* name, const GLFWgamepadstate& state, double frameSeconds);
    /// The movement keys held on the keyboard or the gamepad.
    MovementKeys heldKeys() const { return keys | padKeys; }

    static void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
    static void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
    static void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void focusCallback(GLFWwindow* window, int focused);

    GLFWwindow* window;
    MouseState mouse;
    MovementKeys keys;     ///< the keyboard's
    MovementKeys padKeys;  ///< the gamepad's
    RenderSwitches switches;
    FlightRequests requests;
    bool screenshotRequested = false;  ///< F12: save the window as a PNG; until the engine takes it
    bool muted = false;                ///< M: nothing is heard; each press turns it over
    bool fullScreenRequested = false;  ///< F11 or Alt+Enter: window and full screen swap; until taken
    bool focusLost = false;            ///< the window lost the keyboard's focus; until the engine takes it

private:
    /// The first joystick GLFW maps as a gamepad, the one in use first.
    void pollGamepad(double frameSeconds);

    /// The plain-function callbacks reach the one instance through this pointer.
    static Controls* active;
    int gamepad = -1;  ///< the joystick in use as the gamepad; -1: none
    std::string gamepadName;
    GLFWgamepadstate lastGamepadState{};
};
