#include "core/Timer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace {
constexpr double kSleepStep = 0.001;  // seconds
// A frame due within this is due: less cannot be slept, and a stamp of some seconds cannot grow
// by a few ulps' worth.
constexpr double kDueWithin = 1e-6;

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
}  // namespace

Timer::Timer(Clock clock, Sleep sleep, std::ostream* report)
    : clock(clock ? clock : glfwGetTime),
      sleep(sleep ? sleep : sleepFor),
      report(report ? report : &std::cout),
      current(now()) {}

double Timer::now() const { return clock(); }

void Timer::waitForFrame(double frameTime, bool sleepWhenDue) {
    // The pacing comes from the settings with every frame; the line shows which reached the cap.
    if (toldSleepWhenDue != sleepWhenDue) {
        toldSleepWhenDue = sleepWhenDue;
        *report << "ENGINE: frame pacing: a frame already due "
                << (sleepWhenDue ? "still sleeps 1 ms" : "starts at once") << std::endl;
    }
    // From the last frame's stamp: tick moves it on once the wait is over, so frames are at least
    // `frameTime` apart.
    double left = frameTime - (now() - current);
    if (left <= kDueWithin) {
        if (sleepWhenDue) {
            sleep(kSleepStep);
        }
        return;
    }
    do {
        sleep(std::min(left, kSleepStep));
        left = frameTime - (now() - current);
    } while (left > kDueWithin);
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
