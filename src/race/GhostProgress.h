// How far a ghost has come down the course, step by step, and from that the gap between the
// player and the ghost: how much earlier or later the ghost reached the distance the player has
// reached now.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class GhostProgress {
public:
    /// `distances[k]`: the ghost's distance down the course after k steps (k = 0: at the start).
    explicit GhostProgress(const std::vector<float>& distances);

    /// The step at which the ghost first reached `distance`, between two whole steps where it falls
    /// between them; none when it never got that far. A ghost that turns back reaches nothing new
    /// until it passes its farthest point again.
    std::optional<double> stepReaching(float distance) const;

private:
    std::vector<float> farthest;  ///< the farthest distance after each step
};

/// The gap in steps for a player at `playerDistance` after `playerStep` steps: positive when the
/// ghost was there earlier (the player is behind), negative when later (ahead); none when the
/// ghost never got that far.
std::optional<double> gapSteps(const GhostProgress& ghost, uint64_t playerStep, float playerDistance);
