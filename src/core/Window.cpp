/*
 * Owns GLFW for as long as one window lives: the constructor starts the library, settles a size
 * and creates the window, and the destructor undoes both. GLFW's callbacks find the object through
 * the window's user pointer and store the framebuffer size and the minimised state, so the drawing
 * side can read them without asking the window system. toggleFullScreen saves the windowed place
 * and size on the way in and restores them on the way out.
 */
#include "core/Window.h"

#include "core/Settings.h"
#include "Utils.h"

#include <algorithm>
#include <iostream>
#include <vector>

void glfwErrorCallback(int error, const char* description) {
    std::cout << "GLFW error " << error << ": " << description << std::endl;
}

namespace {
// On a screen 1920 wide, a request of 2560 prints the warning and gives 1920, while 1280, 0 or -5
// come back unchanged and silently.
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
    // GLFW allows this before glfwInit, and it has to come first for errors of the initialisation
    // itself to be printed.
    glfwSetErrorCallback(glfwErrorCallback);
    if (!glfwInit()) {
        glfwTerminate();
        vornReportFatalError("Failed to init GLFW", "Engine", __LINE__);
    }

    // Otherwise GLFW would give the window an OpenGL context, and no Vulkan surface can be made
    // for such a window.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    // A window like any other: resized, maximised; the swapchain follows.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    size = {settings.width, settings.height};
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    if (settings.fullscreen) {
        // A non-null monitor is what makes glfwCreateWindow open in full screen; for a window it
        // stays null.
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
    // The callbacks reach the object through this address, so the object must stay where it is;
    // the deleted copy operations see to that.
    glfwSetWindowUserPointer(window, this);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    glfwSetWindowIconifyCallback(window, iconifyCallback);
    // The callbacks report changes only, so the starting values are read once here.
    glfwGetFramebufferSize(window, &framebuffer.width, &framebuffer.height);
    iconified = glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE;
    // Started in full screen, the first F11 leaves it for a window of the size asked for, fitted
    // to the screen, near its corner.
    windowed = size;
    // This matters for a start in full screen, as a window's size is already fitted. It uses
    // std::min instead of fitWindowToScreen, so no warning is printed for a size not yet in use.
    if (const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr) {
        windowed = {std::min(size.width, mode->width), std::min(size.height, mode->height)};
    }
    windowedX = 64;
    windowedY = 64;
}

int monitorHoldingMost(const ScreenArea& window, const std::vector<ScreenArea>& monitors) {
    int best = -1;
    long long bestArea = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const ScreenArea& area = monitors[i];
        // The overlap is the nearer right edge less the farther left edge. A window at x = 1800,
        // 400 wide, overlaps a monitor spanning 0 to 1920 by 120 and one spanning 1920 to 3840 by
        // 280; at equal heights the second wins.
        const long long across = std::min<long long>(window.x + window.width, area.x + area.width) -
                                 std::max<long long>(window.x, area.x);
        const long long down = std::min<long long>(window.y + window.height, area.y + area.height) -
                               std::max<long long>(window.y, area.y);
        // Each side is tested by itself because two negative ones, from a monitor off to a corner,
        // would multiply to a positive area. On a tie the earlier monitor stays.
        if (across > 0 && down > 0 && across * down > bestArea) {
            best = static_cast<int>(i);
            bestArea = across * down;
        }
    }
    return best;
}

void Window::toggleFullScreen() {
    if (glfwGetWindowMonitor(window) != nullptr) {
        glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, std::max(1, windowed.width),
                             std::max(1, windowed.height), GLFW_DONT_CARE);
        return;
    }
    // Read before the switch, since afterwards GLFW would give the full-screen place and size.
    glfwGetWindowPos(window, &windowedX, &windowedY);
    glfwGetWindowSize(window, &windowed.width, &windowed.height);
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    std::vector<ScreenArea> areas(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        glfwGetMonitorPos(monitors[i], &areas[i].x, &areas[i].y);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        // An area of zero keeps a monitor without a video mode from being chosen.
        areas[i].width = mode ? mode->width : 0;
        areas[i].height = mode ? mode->height : 0;
    }
    const int chosen = monitorHoldingMost({windowedX, windowedY, windowed.width, windowed.height}, areas);
    // A window lying outside all the monitors goes to the primary one.
    GLFWmonitor* target = chosen >= 0 ? monitors[chosen] : glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = target ? glfwGetVideoMode(target) : nullptr;
    if (mode == nullptr) {
        return;
    }
    // Asking for the mode the monitor is already in avoids a change of resolution or refresh rate.
    glfwSetWindowMonitor(window, target, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void Window::framebufferSizeCallback(GLFWwindow* window, int width, int height) {
    if (auto* self = static_cast<Window*>(glfwGetWindowUserPointer(window))) {
        self->framebuffer = {width, height};
    }
}

void Window::iconifyCallback(GLFWwindow* window, int iconified) {
    if (auto* self = static_cast<Window*>(glfwGetWindowUserPointer(window))) {
        self->iconified = iconified == GLFW_TRUE;
    }
}

bool drawableSize(int width, int height) { return width > 0 && height > 0; }

Window::~Window() {
    std::cout << "ENGINE: cleaning-up GLFW" << std::endl;
    glfwDestroyWindow(window);
    glfwTerminate();
}
