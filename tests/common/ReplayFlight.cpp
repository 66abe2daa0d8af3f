/*
 * Flies recorded keys through a course without drawing and collects what happened into a
 * FlightResult. flyReplay builds the course and lets StepLoop turn frame times into physics steps.
 * ReplayedCourse answers the loop's callbacks: it supplies the keys, runs the step and records
 * into the result it shares with flyReplay. That result is filled from two sides, per step in
 * runStep and per frame in flyReplay.
 */
#include "ReplayFlight.h"

#include "GeneratedModels.h"

#include "core/StepLoop.h"

#include <iomanip>
#include <sstream>

std::string FlightResult::decidedLine() const {
    // Step 0 stands for undecided, so a flight that is still open gives an empty line.
    if (decidedAt == 0) {
        return "";
    }
    std::ostringstream line;
    // Nine significant digits tell any two float healths apart, so comparing the text compares the
    // exact value.
    line << "GAME: decided at step " << decidedAt << " with health " << std::setprecision(9) << health;
    return line.str();
}

namespace {

/// The course flying a replay's keys, one step at a time as the loop asks.
class ReplayedCourse : public StepRunner {
public:
    ReplayedCourse(CourseSimulation& course, const KeyRuns& runs, uint64_t lastStep,
                   const std::function<void(const CourseSimulation&)>& eachStep, FlightResult& result)
        : course(course), playback(runs), lastStep(lastStep), eachStep(eachStep), result(result) {}

    MovementKeys keysForStep() override { return playback.next(); }
    void markStepStart() override { course.markStepStart(); }
    void runStep(const MovementKeys& keys, float seconds) override {
        course.runStep(keys, seconds);
        if (course.ship() != nullptr) {
            result.shipPositions.push_back(course.ship()->actor.globalPose().getOrigin());
        }
        // Positions are stored ahead of this cut-off, so shipPositions can run past lastStep,
        // while eachStep and the kept end cannot.
        if (course.steps() > lastStep) {
            return;  // the rest of the last frame
        }
        if (eachStep) {
            eachStep(course);
        }
        if (course.steps() == lastStep) {
            keepEnd();
        }
    }

private:
    /// The course after the last step flown.
    void keepEnd() {
        result.steps = course.steps();
        result.won = course.won();
        result.lost = course.lost();
        result.decidedAt = course.decidedAt();
        result.health = course.healthWhenDecided();
        result.shipAlive = course.ship() != nullptr;
        // shipPose stays unset once the ship is gone; check shipAlive before reading it.
        if (result.shipAlive) {
            result.shipPose = course.ship()->actor.globalPose();
        }
        for (size_t i = 0; i < course.containerCount(); ++i) {
            result.containerPoses.push_back(course.container(i).actor.globalPose());
        }
    }

    CourseSimulation& course;
    KeyPlayback playback;
    uint64_t lastStep;
    // Held by reference, like course and result, so the caller's function must outlive this
    // object.
    const std::function<void(const CourseSimulation&)>& eachStep;
    FlightResult& result;
};

}  // namespace

FlightResult flyReplay(const KeyRuns& runs, uint64_t steps, const std::function<double(uint64_t)>& frameSeconds,
                       const std::function<void(const CourseSimulation&)>& eachStep,
                       const std::optional<CourseModels>& models, uint32_t number) {
    CourseSimulation course(models.value_or(generatedCourseModels()), false, number);
    FlightResult result;
    // The start goes in first, so index n is the position after step n.
    result.shipPositions.push_back(course.ship()->actor.globalPose().getOrigin());
    ReplayedCourse flight(course, runs, steps, eachStep, result);
    StepLoop loop;
    // The last frame may complete more steps than are flown; the flight's end is kept at `steps`.
    for (uint64_t frame = 0; course.steps() < steps; ++frame) {
        // Only the step count ends this loop, so frameSeconds has to keep time moving forward.
        loop.advance(frameSeconds(frame), flight);
        // With steps = 100, a frame that runs steps 99 to 101 leaves no DrawnFrame, though runStep
        // has already kept the end at 100.
        if (course.steps() <= steps) {
            result.frames.push_back({course.steps(), loop.drawFraction(), course.ship() != nullptr,
                                     course.drawAt(loop.drawFraction())});
        }
    }
    result.mostStepsInAFrame = loop.mostStepsInAFrame();
    return result;
}
