/*
 * Holds the first and last step numbers of a course; once stopped, both stay fixed.
 */
#include "race/CourseClock.h"

namespace {
bool anyKeyHeld(const MovementKeys& keys) { return keys != MovementKeys{}; }
}  // namespace

void CourseClock::step(uint64_t number, const MovementKeys& keys) {
    if (halted) {
        return;
    }
    // 0 marks "not started", hence steps are numbered from 1.
    if (!started() && anyKeyHeld(keys)) {
        start = number;
    }
    if (started()) {
        lastStep = number;
    }
}

void CourseClock::stop(uint64_t number) {
    if (halted) {
        return;
    }
    halted = true;
    if (started()) {
        lastStep = number;
    }
}
