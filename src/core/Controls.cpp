/*
 * Turns GLFW events and gamepad readings into plain state that the engine reads and clears.
 * Callbacks carry no instance, so they write through the shared pointer set by the constructor.
 * Each update first runs the callbacks, then samples the cursor, then the gamepad, whose results
 * are merged last. Held input mirrors the current state, while requests and zoom build up until
 * something outside takes or resets them.
 */
#include "core/Controls.h"

#include <iostream>

Controls* Controls::active = nullptr;

// The instance made last receives the events, because it overwrites the shared pointer.
Controls::Controls(GLFWwindow* window) : window(window) {
    std::cout << "ENGINE: initializing controls" << std::endl;
    active = this;
    if (window) {
        glfwSetMouseButtonCallback(window, mouseButtonCallback);
        glfwSetScrollCallback(window, scrollCallback);
        glfwSetKeyCallback(window, keyCallback);
        glfwSetWindowFocusCallback(window, focusCallback);
    }
}

Controls::~Controls() {
    // An older instance destroyed after a newer one was made must not cut the newer one off from
    // its events.
    if (active == this) {
        active = nullptr;
    }
}

// Needs a real window, although the constructor accepts null: GLFW reads the cursor of a given
// window.
void Controls::update(double frameSeconds) {
    glfwPollEvents();
    glfwGetCursorPos(window, &mouse.cursorX, &mouse.cursorY);
    pollGamepad(frameSeconds);
}

void Controls::pollGamepad(double frameSeconds) {
    // The pad in use is tried first, so a second pad with a lower number does not take over. The
    // check for -1 comes before the GLFW call, which expects a valid joystick number.
    int found = gamepad >= 0 && glfwJoystickIsGamepad(gamepad) ? gamepad : -1;
    for (int joystick = GLFW_JOYSTICK_1; found < 0 && joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        if (glfwJoystickIsGamepad(joystick)) {
            found = joystick;
        }
    }
    GLFWgamepadstate state{};
    // A pad can leave between the two calls.
    if (found >= 0 && !glfwGetGamepadState(found, &state)) {
        // Counts as no pad for this frame; the next poll scans all joysticks again.
        found = -1;
    }
    gamepadPolled(found, found >= 0 ? glfwGetGamepadName(found) : nullptr, state, frameSeconds);
}

void Controls::gamepadPolled(int joystick, const char* name, const GLFWgamepadstate& state, double frameSeconds) {
    // A switch straight from one pad to another passes both branches: the old name is reported
    // before it is overwritten, then the new one.
    if (joystick != gamepad) {
        if (gamepad >= 0) {
            std::cout << "ENGINE: gamepad disconnected: \"" << gamepadName << "\"" << std::endl;
        }
        gamepad = joystick;
        // The name is copied, since GLFW's string lasts only while the joystick stays connected,
        // and a null must not reach std::string.
        gamepadName = name != nullptr ? name : "";
        if (gamepad >= 0) {
            std::cout << "ENGINE: gamepad connected: \"" << gamepadName << "\"" << std::endl;
        }
        // What a pad holds as it arrives is no press.
        lastGamepadState = state;
    }
    // Without a pad, default actions overwrite what the departed pad last held.
    const GamepadActions actions = gamepad >= 0 ? mapGamepad(state, lastGamepadState, frameSeconds) : GamepadActions{};
    lastGamepadState = state;
    padKeys = actions.keys;
    mouse.padTurnX = actions.turnX;
    mouse.padTurnY = actions.turnY;
    mouse.padPanX = actions.panX;
    mouse.padPanY = actions.panY;
    // Zoom and requests are added to, not assigned, so a key press or scroll from the same poll
    // survives.
    mouse.zoom += actions.zoom;
    requests.restartWhenDecided = requests.restartWhenDecided || actions.restartWhenDecided;
    requests.stepCourse += actions.stepCourse;
}

void Controls::mouseButtonCallback(GLFWwindow*, int button, int action, int) {
    if (!active || (action != GLFW_PRESS && action != GLFW_RELEASE)) {
        return;
    }
    const bool pressed = action == GLFW_PRESS;
    if (button == GLFW_MOUSE_BUTTON_LEFT) {
        active->mouse.leftButton = pressed;
    } else if (button == GLFW_MOUSE_BUTTON_RIGHT) {
        active->mouse.rightButton = pressed;
    }
}

void Controls::scrollCallback(GLFWwindow*, double, double yOffset) {
    if (active) {
        // Scrolling up lowers the value by half a unit a step: 10 becomes 9.5. No limit is applied
        // here.
        active->mouse.zoom -= static_cast<float>(yOffset) * 0.5f;
    }
}

void Controls::focusCallback(GLFWwindow*, int focused) {
    // Regaining focus leaves the flag set, so a loss and return within one poll still shows.
    if (active != nullptr && focused == GLFW_FALSE) {
        active->focusLost = true;
    }
}

// One event may pass three stages: held keys on press and release, requests on press, switches on
// release.
void Controls::keyCallback(GLFWwindow* window, int key, int, int action, int mods) {
    if (!active) {
        return;
    }
    Controls& controls = *active;

    // Movement keys follow press and release; key repeats change nothing.
    if (action == GLFW_PRESS || action == GLFW_RELEASE) {
        const bool pressed = action == GLFW_PRESS;
        MovementKeys& keys = controls.keys;
        switch (key) {
            case GLFW_KEY_W: keys.w = pressed; break;
            case GLFW_KEY_S: keys.s = pressed; break;
            case GLFW_KEY_A: keys.a = pressed; break;
            case GLFW_KEY_D: keys.d = pressed; break;
            case GLFW_KEY_Q: keys.q = pressed; break;
            case GLFW_KEY_E: keys.e = pressed; break;
            case GLFW_KEY_SPACE: keys.space = pressed; break;
            default: break;
        }
    }

    // A new flight and the pause answer the press at once; key repeats change nothing.
    if (action == GLFW_PRESS) {
        FlightRequests& requests = controls.requests;
        switch (key) {
            case GLFW_KEY_R: requests.restart = true; break;
            case GLFW_KEY_ENTER:
            case GLFW_KEY_KP_ENTER:
                // Alt+Enter is the desktop's other key for full screen.
                if ((mods & GLFW_MOD_ALT) != 0) {
                    controls.fullScreenRequested = true;
                } else {
                    requests.restartWhenDecided = true;
                }
                break;
            case GLFW_KEY_F11: controls.fullScreenRequested = true; break;
            // Two presses before the engine looks cancel out.
            case GLFW_KEY_P: requests.togglePause = !requests.togglePause; break;
            // The brackets count against each other: three right and one left leave 2.
            case GLFW_KEY_LEFT_BRACKET: --requests.stepCourse; break;
            case GLFW_KEY_RIGHT_BRACKET: ++requests.stepCourse; break;
            case GLFW_KEY_F12: controls.screenshotRequested = true; break;
            case GLFW_KEY_M: controls.muted = !controls.muted; break;
            default: break;
        }
    }

    // Everything else acts on release, so holding a key toggles once.
    if (action != GLFW_RELEASE) {
        return;
    }
    RenderSwitches& switches = controls.switches;
    switch (key) {
        case GLFW_KEY_ESCAPE:
            if (window) {
                // Only raises GLFW's close flag; the window stays until the code that checks it
                // acts.
                glfwSetWindowShouldClose(window, GLFW_TRUE);
            }
            break;
        case GLFW_KEY_F1: switches.wireframe = !switches.wireframe; break;
        case GLFW_KEY_F2: switches.cullMode = static_cast<uint8_t>((switches.cullMode + 1) % 3); break;
        case GLFW_KEY_F3: controls.mouse.followPlayer = !controls.mouse.followPlayer; break;
        case GLFW_KEY_F4: switches.physicsDebug = !switches.physicsDebug; break;
        case GLFW_KEY_F5: switches.passthrough = !switches.passthrough; break;
        case GLFW_KEY_F6:
            // Adding 2 modulo 8 keeps an odd level odd, so from 3 it never reaches 0: 7 + 2 = 9
            // wraps to 1.
            switches.tessellationLevel = static_cast<uint8_t>((switches.tessellationLevel + 2) % 8);
            break;
        case GLFW_KEY_F7: switches.timings = !switches.timings; break;
        default: break;
    }
}
