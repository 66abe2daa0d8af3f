// The frame clock: two stamps in seconds of the GLFW clock, and the frame-rate cap. The stamps are
// doubles: in a float, an hour into the game, a stamp is a multiple of about 0.25 ms.
#pragma once

#include <iosfwd>
#include <optional>

class Timer {
public:
    using Clock = double (*)();
    using Sleep = void (*)(double seconds);

    /// `clock` defaults to glfwGetTime, `sleep` to the thread's own and `report` to standard
    /// output; tests hand in their own.
    explicit Timer(Clock clock = nullptr, Sleep sleep = nullptr, std::ostream* report = nullptr);

    /// Sleeps until `frameTime` seconds have passed since the last stamp (to within a microsecond),
    /// in steps of at most 1 ms, a shorter one when less is left. A frame already due sleeps 1 ms if
    /// `sleepWhenDue`, else not at all. The first wait, and any that changes `sleepWhenDue`, says
    /// which in one line on `report`.
    void waitForFrame(double frameTime, bool sleepWhenDue = true);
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
    std::ostream* report;
    std::optional<bool> toldSleepWhenDue;  ///< what the last pacing line said
    double current;
    double previous = 0.0;
};
