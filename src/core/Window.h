// Starts GLFW and opens the one window of the program (no client API: Vulkan draws into it).
#pragma once

#include <GLFW/glfw3.h>

#include <cstdint>
#include <vector>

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

/// Whether a framebuffer of `width` x `height` pixels can be drawn into: a minimised window's is
/// 0 x 0, and the frame then waits for the window's events instead.
bool drawableSize(int width, int height);

class Window {
public:
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Between a window and full screen on the monitor the window is on (F11, Alt+Enter). Back in
    /// a window, it has the size and place it had before.
    void toggleFullScreen();
    bool fullScreen() const { return glfwGetWindowMonitor(window) != nullptr; }
    /// Whether there is nothing to draw into: the window is minimised, or its framebuffer has no
    /// area.
    bool hidden() const { return iconified || !drawableSize(framebuffer.width, framebuffer.height); }
    /// The framebuffer's size in pixels, as the window's events last said.
    WindowSize framebufferSize() const { return framebuffer; }

    GLFWmonitor* monitor = nullptr;  ///< the primary monitor in full screen at start, else null; not owned
    GLFWwindow* window = nullptr;    ///< never null after construction
    /// The size asked of GLFW: the settings', fitted to the screen unless in full screen, where
    /// GLFW picks the video mode nearest to it.
    WindowSize size;

private:
    // Kept from the window's events, as asking the X server is a round trip each frame.
    static void framebufferSizeCallback(GLFWwindow* window, int width, int height);
    static void iconifyCallback(GLFWwindow* window, int iconified);
    WindowSize framebuffer;
    bool iconified = false;

    /// The window's place and size before it went full screen.
    int windowedX = 0;
    int windowedY = 0;
    WindowSize windowed;
};

/// A rectangle of the screen, in screen pixels.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The index of the monitor whose area holds the most of `window`; -1 when none overlaps it.
int monitorHoldingMost(const ScreenArea& window, const std::vector<ScreenArea>& monitors);

/// Prints every GLFW error as one line on standard output.
void glfwErrorCallback(int error, const char* description);
