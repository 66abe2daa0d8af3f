#include "core/Window.h"

#include "core/Settings.h"
#include "Utils.h"

#include <algorithm>
#include <iostream>

void glfwErrorCallback(int error, const char* description) {
    std::cout << "GLFW error " << error << ": " << description << std::endl;
}

Window::Window(const Settings& settings) {
    std::cout << "ENGINE: initializing GLFW" << std::endl;
    glfwSetErrorCallback(glfwErrorCallback);
    if (!glfwInit()) {
        glfwTerminate();
        vornReportFatalError("Failed to init GLFW", "Engine", __LINE__);
    }

    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    if (settings.fullscreen) {
        monitor = glfwGetPrimaryMonitor();
    }
    // GLFW rejects a size of 0 with an error line but aborts on a negative one (an assertion), so
    // negative sizes are handed over as 0 and end in the same orderly failure.
    const int width = std::max(0, settings.width);
    const int height = std::max(0, settings.height);
    window = glfwCreateWindow(width, height, settings.title.c_str(), monitor, nullptr);
    if (!window) {
        // A constructor that throws runs no destructor: GLFW ends here.
        glfwTerminate();
        vornReportFatalError("Failed to create window", "Engine", __LINE__);
    }
}

Window::~Window() {
    std::cout << "ENGINE: cleaning-up GLFW" << std::endl;
    glfwDestroyWindow(window);
    glfwTerminate();
}
