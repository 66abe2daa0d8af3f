// The course's checkpoints and a flight's splits at them: the course clock's steps when the ship
// first reached a quarter, half and three quarters of the course's length, and at the finish. They
// count steps as the clock does, so the same flight gives the same splits at every frame rate.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// The checkpoints along the course, the finish the last.
constexpr int kCheckpoints = 4;

/// How far down the course (from the ship's start) checkpoints 1 to 3 stand: a quarter, half and
/// three quarters of its length. The fourth is the finish.
std::array<float, kCheckpoints - 1> checkpointDistances();

/// A checkpoint reached: which (1 to 4), and the course clock's steps then.
struct Split {
    int checkpoint = 0;
    uint64_t clockSteps = 0;
};

class SplitClock {
public:
    /// After a step the course clock counts `clockSteps` and the ship is `distance` down the course.
    /// The checkpoints it reached for the first time in that step, in order (none mostly).
    std::vector<Split> step(uint64_t clockSteps, float distance);
    /// The ship crossed the finish with the clock at `clockSteps`: the last split, once.
    std::optional<Split> finish(uint64_t clockSteps);

    /// Every split so far, in the order reached.
    const std::vector<Split>& splits() const { return reached; }

private:
    std::vector<Split> reached;
    bool finished = false;
};

/// A split and how it compares with the best's at the same checkpoint.
struct SplitTime {
    Split split;
    std::optional<double> difference;  ///< in steps, negative when faster; none without a best
};

/// `split` against `best`, the best flight's splits (from flying its keys).
SplitTime compareSplit(const Split& split, const std::vector<Split>& best);
