// Starts GLFW and opens the one window of the program (no client API: Vulkan draws into it).
#pragma once

#include <GLFW/glfw3.h>

struct Settings;

class Window {
public:
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GLFWmonitor* monitor = nullptr;  ///< the primary monitor in full screen, else null; not owned
    GLFWwindow* window = nullptr;    ///< never null after construction
};

/// Prints every GLFW error as one line on standard output.
void glfwErrorCallback(int error, const char* description);
