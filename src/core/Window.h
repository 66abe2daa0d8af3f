// Starts GLFW and opens the one window of the program (no client API: Vulkan draws into it).
#pragma once

#include <GLFW/glfw3.h>

#include <cstdint>

struct Settings;

struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
};

/// The size of a window (not full screen) on a screen of `screen` pixels: `requested` with each side
/// at most the screen's, since a larger window cannot be seen whole (and an X server cuts a side
/// past 65535 pixels to its low 16 bits). Prints a WARNING line for each side cut. Sizes of 0 or
/// less pass unchanged, for window creation to refuse.
WindowSize fitWindowToScreen(WindowSize requested, WindowSize screen);

class Window {
public:
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GLFWmonitor* monitor = nullptr;  ///< the primary monitor in full screen, else null; not owned
    GLFWwindow* window = nullptr;    ///< never null after construction
    /// The size asked of GLFW: the settings', fitted to the screen unless in full screen, where
    /// GLFW picks the video mode nearest to it.
    WindowSize size;
};

/// Prints every GLFW error as one line on standard output.
void glfwErrorCallback(int error, const char* description);
