#include "race/GhostProgress.h"

#include <algorithm>
#include <cmath>

GhostProgress::GhostProgress(const std::vector<float>& distances) {
    farthest.reserve(distances.size());
    for (float distance : distances) {
        farthest.push_back(farthest.empty() ? distance : std::max(farthest.back(), distance));
    }
}

std::optional<double> GhostProgress::stepReaching(float distance) const {
    if (!std::isfinite(distance)) {
        return std::nullopt;
    }
    // The farthest distances never decrease, so the first step at or beyond is a binary search.
    const auto found = std::lower_bound(farthest.begin(), farthest.end(), distance);
    if (found == farthest.end()) {
        return std::nullopt;
    }
    const auto step = static_cast<double>(found - farthest.begin());
    if (found == farthest.begin()) {
        return step;
    }
    // Moving on evenly within the step in which the distance was passed.
    const float before = *(found - 1);
    return step - 1.0 + static_cast<double>(distance - before) / static_cast<double>(*found - before);
}

std::optional<double> gapSteps(const GhostProgress& ghost, uint64_t playerStep, float playerDistance) {
    const std::optional<double> ghostStep = ghost.stepReaching(playerDistance);
    if (!ghostStep) {
        return std::nullopt;
    }
    return static_cast<double>(playerStep) - *ghostStep;
}
