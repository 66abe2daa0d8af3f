// The input state: camera mouse state, ship movement keys and the render switches on function keys.
#pragma once

#include "core/MovementKeys.h"

#include <cstdint>

#include <GLFW/glfw3.h>

/// Camera input.
struct MouseState {
    double cursorX = 0.0;
    double cursorY = 0.0;
    bool leftButton = false;
    bool rightButton = false;
    float zoom = 10.0f;
    bool followPlayer = true;  ///< F3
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
};

/// Installs the GLFW input callbacks and keeps what they report. There is exactly one.
class Controls {
public:
    /// A null window gives an input state without installed callbacks (the tests drive those).
    explicit Controls(GLFWwindow* window);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    /// Polls GLFW events (all callbacks run in here), then reads the cursor position.
    void update();

    static void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
    static void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
    static void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);

    GLFWwindow* window;
    MouseState mouse;
    MovementKeys keys;
    RenderSwitches switches;
    FlightRequests requests;

private:
    /// The plain-function callbacks reach the one instance through this pointer.
    static Controls* active;
};
