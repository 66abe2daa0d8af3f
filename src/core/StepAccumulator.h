// Turns frame times into physics steps. With fixed steps the physics advances in steps of exactly
// 1/60 s however long the frames are, so the game plays the same at any frame rate; the time left
// over places the drawing between the last two steps. Without them, each frame is one step of its
// own length.
#pragma once

class StepAccumulator {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    /// Beyond this many steps in one frame the rest of the frame's time is dropped: the game then
    /// slows down instead of falling ever further behind.
    static constexpr int kMaxStepsPerFrame = 8;

    explicit StepAccumulator(bool fixedSteps = true) : fixed(fixedSteps) {}

    /// Adds a frame's duration and returns how many steps it completes. Durations that are not
    /// positive numbers add nothing; an infinite one counts as too long.
    int advance(double frameSeconds);
    /// Takes back `steps` whole steps of the last `advance`, which then run in later frames.
    void giveBack(int steps);
    /// Length of the steps the last `advance` returned.
    float stepSeconds() const { return seconds; }
    /// How far drawing is from the start of the last step (0) to its end (1).
    float drawFraction() const;
    /// Whether the last `advance` dropped time.
    bool droppedTime() const { return dropped; }
    bool fixedSteps() const { return fixed; }

private:
    bool fixed;
    double pending = 0.0;  ///< seconds not yet stepped
    float seconds = static_cast<float>(kStepSeconds);
    bool dropped = false;
};
