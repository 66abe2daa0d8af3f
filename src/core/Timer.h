// The frame clock: two stamps in seconds of the GLFW clock, and the frame-rate cap. The stamps are
// doubles: in a float, an hour into the game, a stamp is a multiple of about 0.25 ms.
#pragma once

class Timer {
public:
    using Clock = double (*)();
    using Sleep = void (*)(double seconds);

    /// `clock` defaults to glfwGetTime and `sleep` to the thread's own; tests hand in their own.
    explicit Timer(Clock clock = nullptr, Sleep sleep = nullptr);

    /// Sleeps until `frameTime` seconds have passed since the last stamp (to within a microsecond),
    /// in steps of at most 1 ms, a shorter one when less is left. A frame already due sleeps 1 ms if
    /// `sleepWhenDue`, else not at all.
    void waitForFrame(double frameTime, bool sleepWhenDue = true) const;
    /// Previous stamp = current stamp; current stamp = now.
    void tick();
    /// Both stamps = now: the time until here (the start-up) is not part of the next frame.
    void restart();
    /// Seconds between the two stamps.
    double delta() const;

private:
    double now() const;

    Clock clock;
    Sleep sleep;
    double current;
    double previous = 0.0;
};
