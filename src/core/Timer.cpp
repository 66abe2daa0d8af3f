#include "core/Timer.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <thread>

Timer::Timer(Clock clock) : clock(clock ? clock : glfwGetTime), current(now()) {}

double Timer::now() const { return clock(); }

void Timer::waitForFrame(double frameTime, bool sleepWhenDue) const {
    // Measured against the stamp of the frame before last, not the current one.
    if (!sleepWhenDue && frameTime <= now() - previous) {
        return;
    }
    double t;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t = now();
    } while (frameTime > t - previous);
}

void Timer::tick() {
    previous = current;
    current = now();
}

void Timer::restart() {
    current = now();
    previous = current;
}

double Timer::delta() const { return current - previous; }
