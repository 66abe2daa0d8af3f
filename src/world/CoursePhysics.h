// The level's physics without a window or a GPU: the ship, the station with its walls and finish,
// and the containers, laid out by the game's own level layout and stepped the way the engine steps
// them. The ghost flies its flight on one; the tests fly theirs.
#pragma once

#include "core/EntityTransform.h"
#include "core/MovementKeys.h"
#include "core/RandomGenerator.h"
#include "entities/DynamicBodies.h"
#include "world/Level.h"
#include "physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GeometryData;

/// The three models whose shapes the course is made of; they must outlive the course.
struct CourseModels {
    const GeometryData& ship;
    const GeometryData& container;
    const GeometryData& station;
};

class CoursePhysics : private LevelBuilder, private ContactListener {
public:
    /// Lays out the level. A quiet course prints nothing of its own (world, hits).
    explicit CoursePhysics(CourseModels models, bool quiet = false);
    CoursePhysics(const CoursePhysics&) = delete;
    CoursePhysics& operator=(const CoursePhysics&) = delete;

    /// Starts over as a new course: the bodies go, the world is rebuilt and laid out again, as the
    /// engine does for a new flight.
    void restart();

    /// One physics step of `seconds` with the keys held, as the engine runs it: poses kept for
    /// drawing (`markStepStart`), then `runStep`.
    void step(const MovementKeys& keys, float seconds);
    /// Keeps every body's pose as it is before the step, for drawing between the steps.
    void markStepStart();
    /// The ship steers, the world steps and reports, destroyed bodies go.
    void runStep(const MovementKeys& keys, float seconds);

    /// Every body's pose between the last two steps, as drawing reads them each frame: the ship's
    /// first while it lasts, then the containers' in spawn order.
    std::vector<Transform> drawAt(float fraction) const;

    uint64_t steps() const { return stepNumber; }
    bool won() const { return wonAt != 0; }
    bool lost() const { return lostAt != 0; }
    /// The step of the first outcome (0: none yet) and the ship's health then.
    uint64_t decidedAt() const;
    float healthWhenDecided() const { return decisionHealth; }
    /// The ship, while it lasts.
    const ShipBody* ship() const { return shipBody.get(); }
    size_t containerCount() const { return containers.size(); }
    const ContainerBody& container(size_t i) const { return *containers[i]->body; }

private:
    void spawnShip() override;
    void spawnStation() override;
    void spawnField(const glm::vec3&, const glm::quat&, const glm::vec3&) override {}
    void spawnContainer(const glm::vec3& position, const glm::vec3& spin) override;
    /// The finish.
    void onTrigger() override;
    void decide();
    /// Drops every body.
    void clear();
    /// The level laid out in the world, as at the start.
    void layOut();

    CourseModels models;
    bool quiet;
    PhysicsWorld world;  ///< declared before the bodies, which leave it when they go
    RandomGenerator random;
    std::unique_ptr<ShipBody> shipBody;
    bool shipDestroyed = false;
    StaticActor station;
    struct Container {
        std::unique_ptr<ContainerBody> body;
        bool destroyed = false;
    };
    std::vector<std::unique_ptr<Container>> containers;  ///< in spawn order
    uint64_t stepNumber = 0;
    uint64_t wonAt = 0;
    uint64_t lostAt = 0;
    bool decided = false;
    float decisionHealth = 0.0f;
};
