/*
 * Brings GLFW up, opens one fixed-size window from the settings and takes both down again. The
 * error callback goes in before glfwInit so that a failing start is also printed.
 */
#include "Window.h"

#include "Settings.h"
#include "Utils.h"

#include <iostream>

void glfwErrorCallback(int error, const char* description) {
    std::cout << "GLFW error " << error << ": " << description << std::endl;
}

Window::Window(const Settings& settings) {
    std::cout << "ENGINE: initializing GLFW" << std::endl;
    glfwSetErrorCallback(glfwErrorCallback);
    if (!glfwInit()) {
        vornReportFatalError("Failed to init GLFW", "Engine", __LINE__);
    }

    // GLFW creates no OpenGL context, so the renderer has to make its own surface for this window.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    if (settings.fullscreen) {
        monitor = glfwGetPrimaryMonitor();
    }
    window = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), monitor, nullptr);
    if (!window) {
        vornReportFatalError("Failed to create window", "Engine", __LINE__);
    }
}

Window::~Window() {
    std::cout << "ENGINE: cleaning-up GLFW" << std::endl;
    glfwDestroyWindow(window);
    glfwTerminate();
}
