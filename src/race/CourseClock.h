// The course clock. It counts physics steps, from the first step in which a movement key is held
// to the step in which the ship crosses the finish, so a course time is the same at every frame
// rate and equal keys give equal times.
#pragma once

#include "core/MovementKeys.h"

#include <cstdint>

class CourseClock {
public:
    /// Step `number` (counted from 1) runs with `keys` held. The first with any key starts the clock.
    void step(uint64_t number, const MovementKeys& keys);
    /// The ship crossed the finish in step `number`: the clock stops there. Only the first counts.
    void stop(uint64_t number);

    bool started() const { return start != 0; }
    bool stopped() const { return halted; }
    bool running() const { return started() && !halted; }
    /// The step the clock started in; 0 before it has.
    uint64_t firstStep() const { return start; }
    /// The steps counted, both ends included: so far while running, the course time once stopped.
    uint64_t steps() const { return started() ? lastStep - start + 1 : 0; }

private:
    uint64_t start = 0;  ///< 0: not started
    uint64_t lastStep = 0;
    bool halted = false;
};
