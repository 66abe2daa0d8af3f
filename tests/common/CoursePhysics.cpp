/*
 * Runs the level's bodies through fixed steps and records when the flight is won or lost. Death
 * callbacks only raise flags, and step() removes the flagged bodies once the world has finished
 * stepping. The first win and the first loss each keep their step number, with 0 meaning "not
 * yet", and whichever comes first also fixes the health reported for the decision.
 */
#include "CoursePhysics.h"

#include "GeneratedModels.h"
#include "entities/StaticBodies.h"
#include "physics/BulletConversions.h"

#include <algorithm>

CoursePhysics::CoursePhysics() { layOutLevel(*this, random); }

void CoursePhysics::spawnShip() {
    shipBody = std::make_unique<ShipBody>(world, generatedModelAsLoaded("spaceship"), "spaceship");
    // Must not reset shipBody here: that would destroy the ship, and this callback with it, while
    // the callback is still running.
    shipBody->health.onDeath = [this] {
        shipDestroyed = true;
        if (lostAt == 0) {
            lostAt = stepNumber;
            decide();
        }
    };
}

void CoursePhysics::spawnStation() {
    station = createMeshActor(world, generatedModelAsLoaded("space_station_modules"), "space_station_modules",
                              stationTransform());
    addStationBounds(station, this);
}

void CoursePhysics::spawnContainer(const glm::vec3& position, const glm::vec3& spin) {
    static const GeometryData model = generatedModelAsLoaded("container");
    const btTransform pose(btQuaternion::getIdentity(), toBullet(position));
    auto container = std::make_unique<Container>();
    container->body = std::make_unique<ContainerBody>(world, model, "container", pose, toBullet(spin));
    // The flag lives in the heap-allocated Container, so its address stays good when the
    // unique_ptr moves into the vector or the vector grows.
    container->body->health.onDeath = [flag = &container->destroyed] { *flag = true; };
    containers.push_back(std::move(container));
}

void CoursePhysics::onTrigger() {
    if (wonAt == 0) {
        wonAt = stepNumber;
        decide();
    }
}

void CoursePhysics::decide() {
    if (!decided) {
        decided = true;
        decisionHealth = shipBody ? shipBody->health.current() : 0.0f;
    }
}

uint64_t CoursePhysics::decidedAt() const {
    if (wonAt == 0 || lostAt == 0) {
        // With at least one of them 0, the sum is the other one, or 0 while undecided: 0 + 240
        // gives 240. With both set, 240 and 300 give 240.
        return wonAt + lostAt;
    }
    return std::min(wonAt, lostAt);
}

void CoursePhysics::step(const MovementKeys& keys, float seconds) {
    world.markStepStart();
    if (shipBody) {
        shipBody->steer(keys, seconds);
    }
    // Counted before the world steps, so an event raised during the first step records 1 and not
    // the 0 that stands for "not yet".
    ++stepNumber;
    world.step(seconds);
    // In spawn order, as the scene removes them: the ship first, then the containers.
    if (shipDestroyed) {
        shipBody.reset();
        shipDestroyed = false;
    }
    for (auto it = containers.begin(); it != containers.end();) {
        // erase() returns the element after the removed one, so two destroyed neighbours are both
        // removed in the same pass.
        it = (*it)->destroyed ? containers.erase(it) : it + 1;
    }
}

void CoursePhysics::drawAt(float fraction) const {
    EntityTransform pose;
    if (shipBody) {
        shipBody->actor.readInterpolatedPose(pose, fraction);
    }
    for (const auto& container : containers) {
        container->body->actor.readInterpolatedPose(pose, fraction);
    }
}
