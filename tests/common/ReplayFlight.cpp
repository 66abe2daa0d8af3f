#include "ReplayFlight.h"

#include "GeneratedModels.h"

#include "core/StepAccumulator.h"

#include <iomanip>
#include <sstream>

std::string FlightResult::decidedLine() const {
    if (decidedAt == 0) {
        return "";
    }
    std::ostringstream line;
    line << "GAME: decided at step " << decidedAt << " with health " << std::setprecision(9) << health;
    return line.str();
}

FlightResult flyReplay(const KeyRuns& runs, uint64_t steps, const std::function<double(uint64_t)>& frameSeconds,
                       const std::function<void(const CoursePhysics&)>& eachStep) {
    CoursePhysics course(generatedCourseModels());
    KeyPlayback playback(runs);
    StepAccumulator accumulator;
    for (uint64_t frame = 0; course.steps() < steps; ++frame) {
        const int due = accumulator.advance(frameSeconds(frame));
        for (int i = 0; i < due && course.steps() < steps; ++i) {
            course.step(playback.next(), accumulator.stepSeconds());
            if (eachStep) {
                eachStep(course);
            }
        }
        course.drawAt(accumulator.drawFraction());
    }

    FlightResult result;
    result.steps = course.steps();
    result.won = course.won();
    result.lost = course.lost();
    result.decidedAt = course.decidedAt();
    result.health = course.healthWhenDecided();
    result.shipAlive = course.ship() != nullptr;
    if (result.shipAlive) {
        result.shipPose = course.ship()->actor.globalPose();
    }
    for (size_t i = 0; i < course.containerCount(); ++i) {
        result.containerPoses.push_back(course.container(i).actor.globalPose());
    }
    return result;
}
