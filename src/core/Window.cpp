#include "core/Window.h"

#include "core/Settings.h"
#include "Utils.h"

#include <algorithm>
#include <iostream>

void glfwErrorCallback(int error, const char* description) {
    std::cout << "GLFW error " << error << ": " << description << std::endl;
}

namespace {
int32_t fitSide(const char* key, int32_t requested, int32_t screen) {
    if (requested <= screen) {
        return requested;
    }
    std::cout << "WARNING: " << key << " = " << requested << " is more than the screen's " << screen
              << " pixels; using " << screen << " instead." << std::endl;
    return screen;
}
}  // namespace

WindowSize fitWindowToScreen(WindowSize requested, WindowSize screen) {
    return {fitSide("width", requested.width, screen.width), fitSide("height", requested.height, screen.height)};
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
    size = {settings.width, settings.height};
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    if (settings.fullscreen) {
        monitor = primary;
    } else if (const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr) {
        size = fitWindowToScreen(size, {mode->width, mode->height});
    }
    // GLFW rejects a size of 0 with an error line but aborts on a negative one (an assertion), so
    // negative sizes are handed over as 0 and end in the same orderly failure.
    size = {std::max(0, size.width), std::max(0, size.height)};
    window = glfwCreateWindow(size.width, size.height, settings.title.c_str(), monitor, nullptr);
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
