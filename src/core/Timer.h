// The frame clock: two stamps in seconds of the GLFW clock, and the frame-rate cap. The stamps are
// doubles: in a float, an hour into the game, a stamp is a multiple of about 0.25 ms.
#pragma once

class Timer {
public:
    using Clock = double (*)();

    /// `clock` defaults to glfwGetTime; tests hand in their own.
    explicit Timer(Clock clock = nullptr);

    /// Sleeps in 1 ms steps until `frameTime` seconds have passed since the previous stamp.
    /// At least one sleep happens, unless `sleepWhenDue` is off and the time has passed already.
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
    double current;
    double previous = 0.0;
};
