// Flies a replay file on the physics of its course alone, without a window, and prints which
// course and how it ends: the same "GAME:" lines the game prints. With --trace, the ship's position and health every
// half second; with --events, every step's hits and destroyed bodies ("step N: hit 412.5 at (x,
// y, z)", "step N: container destroyed", "step N: ship destroyed"). For making and checking the
// committed flights, and for the tests that listen for the game's sounds at their steps.
//
//   vorn_fly_replay [--trace] [--events] FILE [steps (default: the replay's length plus 10 s)]
#include "ReplayFlight.h"
#include "replay/ReplayFile.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    int arg = 1;
    const bool trace = argc > arg && std::strcmp(argv[arg], "--trace") == 0;
    arg += trace ? 1 : 0;
    const bool events = argc > arg && std::strcmp(argv[arg], "--events") == 0;
    arg += events ? 1 : 0;
    if (argc <= arg) {
        std::cerr << "usage: vorn_fly_replay [--trace] [--events] FILE [steps]" << std::endl;
        return 2;
    }
    const std::optional<CourseReplay> replay = loadCourseReplay(argv[arg]);
    if (!replay) {
        return 1;
    }
    const KeyRuns* runs = &replay->runs;
    std::cout << "GAME: " << describeCourse(replay->course) << std::endl;
    uint64_t steps = 600;
    for (const KeyRun& run : *runs) {
        steps += run.steps;
    }
    if (argc > arg + 1) {
        steps = std::strtoull(argv[arg + 1], nullptr, 10);
    }
    const FlightResult result = flyReplay(
        *runs, steps, [](uint64_t) { return 1.0 / 60.0; },
        [trace, events](const CourseSimulation& course) {
            if (events) {
                for (const FlightEvent& event : course.lastEvents()) {
                    std::cout << "step " << course.steps() << ": ";
                    const glm::vec3& p = event.position;
                    switch (event.kind) {
                        case FlightEvent::Kind::ShipHit:
                            std::cout << "hit " << event.damage << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
                            break;
                        case FlightEvent::Kind::ContainerDestroyed: std::cout << "container destroyed"; break;
                        case FlightEvent::Kind::ShipDestroyed: std::cout << "ship destroyed"; break;
                        case FlightEvent::Kind::Finish: std::cout << "finish"; break;
                    }
                    std::cout << std::endl;
                }
            }
            if (!trace || course.steps() % 30 != 0) {
                return;
            }
            std::cout << "step " << course.steps();
            if (const ShipBody* ship = course.ship()) {
                const btVector3 p = ship->actor.globalPose().getOrigin();
                const btVector3 v = ship->actor.linearVelocity();
                std::cout << " at (" << p.x() << ", " << p.y() << ", " << p.z() << ") moving (" << v.x() << ", "
                          << v.y() << ", " << v.z() << ") health " << ship->health.current();
            }
            std::cout << ", " << course.containerCount() << " containers" << std::endl;
        },
        std::nullopt, replay->course.number);
    if (result.won) std::cout << "GAME: you won" << std::endl;
    if (result.lost) std::cout << "GAME: you lost" << std::endl;
    if (result.decidedAt == 0) {
        std::cout << "undecided after " << result.steps << " steps" << std::endl;
        return 3;
    }
    std::cout << result.decidedLine() << std::endl;
    return 0;
}
