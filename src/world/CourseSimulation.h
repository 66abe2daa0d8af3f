// The flight's one simulation: the level's bodies in a physics world of their own, flown one step
// at a time: the keys steer the ship, the world steps and reports its contacts and the finish,
// destroyed bodies leave, and the step's outcome is decided. The game draws its bodies; the ghost,
// the best flight's check, the tests and the replay tool fly it without a window.
#pragma once

#include "core/EntityTransform.h"
#include "core/FlightEvents.h"
#include "core/MovementKeys.h"
#include "core/Course.h"
#include "entities/BodyPoses.h"
#include "bodies/DynamicBodies.h"
#include "physics/PhysicsWorld.h"
#include "world/CourseLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct GeometryData;

/// The three models whose shapes the course is made of; they must outlive the course.
struct CourseModels {
    const GeometryData& ship;
    const GeometryData& container;
    const GeometryData& station;
};

/// How a flight has ended so far.
enum class Outcome { Undecided, Won, Lost };

/// The first outcome of a flight: the step it came in and the ship's health then. A step in which
/// the ship both crosses the finish and loses the last of its health is won, as the HUD shows it.
struct FlightDecision {
    Outcome outcome = Outcome::Undecided;
    uint64_t step = 0;    ///< from 1; 0 while undecided
    float health = 0.0f;  ///< the ship's, at the end of that step

    bool decided() const { return outcome != Outcome::Undecided; }
};

class CourseSimulation : public BodyPoses, private LevelBuilder, private ContactListener {
public:
    /// The world with nothing in it yet, for `layOut`. A quiet course prints nothing of its own
    /// (the world's lines, the ship's hits).
    explicit CourseSimulation(bool quiet = false);
    /// The same, laid out on `models` as course `number`.
    explicit CourseSimulation(CourseModels models, bool quiet = false, uint32_t number = kFirstCourse);
    ~CourseSimulation() override;
    CourseSimulation(const CourseSimulation&) = delete;
    CourseSimulation& operator=(const CourseSimulation&) = delete;

    /// Lays course `number` out on `models`, which must outlive the course. Laid out once.
    void layOut(CourseModels models, uint32_t number = kFirstCourse);
    /// A new flight: the bodies go, the world is built anew, the layout's random draws start over
    /// and the level is laid out again, so that the course flies as it did the first time.
    void restart();
    /// A new flight on course `number`, as `restart` lays it out.
    void restart(uint32_t number);
    /// The course laid out.
    uint32_t courseNumber() const { return number; }

    /// One physics step of `seconds` with the keys held: `markStepStart`, then `runStep`.
    void step(const MovementKeys& keys, float seconds);
    /// Keeps every body's pose as it is before the step, for drawing between the steps.
    void markStepStart();
    /// The ship steers, the world steps and reports, destroyed bodies go, and the step's outcome is
    /// decided, unless one was before.
    void runStep(const MovementKeys& keys, float seconds);

    /// The steps run since the layout.
    uint64_t steps() const { return stepNumber; }
    /// What happened in the last step: the ship's hits, the bodies destroyed, in that order.
    const std::vector<FlightEvent>& lastEvents() const { return stepEvents; }
    const FlightDecision& decision() const { return flightDecision; }
    bool won() const { return flightDecision.outcome == Outcome::Won; }
    bool lost() const { return flightDecision.outcome == Outcome::Lost; }
    /// The step of the outcome (0: none yet) and the ship's health then.
    uint64_t decidedAt() const { return flightDecision.step; }
    float healthWhenDecided() const { return flightDecision.health; }

    /// The ship, while it lasts.
    const ShipBody* ship() const { return shipBody.get(); }
    /// The ship's distance down the course: where it is, or where it was last once it is gone.
    float shipDistance() const { return lastShipPosition.x; }
    /// Where the ship is after the last step, or where it was last once it is gone.
    glm::vec3 shipPosition() const { return lastShipPosition; }
    /// The ship's health as the HUD shows it: current ÷ maximum after the last hit it survived.
    float shipHealthFraction() const { return healthFraction; }
    /// The containers still there, in spawn order.
    size_t containerCount() const;
    const ContainerBody& container(size_t i) const;
    /// The containers the layout spawned, whether there still or not.
    size_t containersLaidOut() const { return containers.size(); }

    /// Every body's pose between the last two steps: the ship's first while it lasts, then the
    /// containers' in spawn order.
    std::vector<Transform> drawAt(float fraction) const;
    std::optional<Transform> drawnPose(const BodyHandle& body, float fraction) const override;

    /// The world, for the debug view.
    PhysicsWorld& world() { return physicsWorld; }
    /// The models it is laid out on; none before `layOut`.
    const std::optional<CourseModels>& models() const { return courseModels; }

private:
    void spawnShip() override;
    void spawnStation() override;
    /// The fields have no body.
    void spawnField(const glm::vec3&, const glm::quat&, const glm::vec3&) override {}
    void spawnContainer(const glm::vec3& position, const glm::vec3& spin) override;
    /// The ship entered or left the finish.
    void onTrigger() override;
    /// The outcome of the step just run, once the step's reports are all in.
    void decideStep();
    /// The step's events, from its reports and the bodies it destroyed, before they leave.
    void collectEvents();
    /// Drops every body, in spawn order.
    void clear();
    /// The level laid out in the world, as at the start.
    void layOutAgain();

    std::optional<CourseModels> courseModels;
    bool quiet;
    PhysicsWorld physicsWorld;  ///< declared before the bodies, which leave it when they go
    uint32_t number = kFirstCourse;
    std::unique_ptr<ShipBody> shipBody;
    StaticActor station;
    struct Container {
        std::unique_ptr<ContainerBody> body;  ///< null once destroyed
        bool destroyed = false;
    };
    std::vector<std::unique_ptr<Container>> containers;  ///< in spawn order
    uint64_t stepNumber = 0;
    // What the step under way reported.
    bool shipDestroyed = false;
    bool finishCrossed = false;
    FlightDecision flightDecision;
    std::vector<FlightEvent> stepEvents;
    float healthFraction = 1.0f;
    glm::vec3 lastShipPosition{0.0f};
};
