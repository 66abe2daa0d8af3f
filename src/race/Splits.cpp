/*
 * Turns the ship's distance into splits. The count of splits held doubles as the index of the next
 * checkpoint, so one long step can pass several in order, and the finish closes the list.
 */
#include "race/Splits.h"

#include "world/CourseLayout.h"

std::array<float, kCheckpoints - 1> checkpointDistances() {
    const float length = courseLayout::kLength;
    return {0.25f * length, 0.5f * length, 0.75f * length};
}

std::vector<Split> SplitClock::step(uint64_t clockSteps, float distance) {
    std::vector<Split> now;
    const auto distances = checkpointDistances();
    // In order: a checkpoint counts once the ones before it have.
    while (!finished && reached.size() < distances.size() && distance >= distances[reached.size()]) {
        // The size is read before the push, so the first split is checkpoint 1.
        reached.push_back({static_cast<int>(reached.size()) + 1, clockSteps});
        now.push_back(reached.back());
    }
    return now;
}

std::optional<Split> SplitClock::finish(uint64_t clockSteps) {
    if (finished) {
        return std::nullopt;
    }
    finished = true;
    reached.push_back({kCheckpoints, clockSteps});
    return reached.back();
}

SplitTime compareSplit(const Split& split, const std::vector<Split>& best) {
    SplitTime time{split, std::nullopt};
    for (const Split& theirs : best) {
        if (theirs.checkpoint == split.checkpoint) {
            // Subtracted as doubles, since unsigned steps would wrap: 700 against 744 gives -44.
            time.difference = static_cast<double>(split.clockSteps) - static_cast<double>(theirs.clockSteps);
        }
    }
    return time;
}
