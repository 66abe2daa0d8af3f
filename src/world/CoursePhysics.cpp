/*
 * Runs the level as physics alone: the layout calls back into the spawn methods, which fill one
 * physics world, and each step then steers the ship, advances that world and removes what was
 * destroyed. Deaths and the finish arrive as callbacks that only record flags, step numbers and
 * the ship's health, while the bodies themselves go after the world has stepped. A restart drops
 * the bodies before the world is rebuilt, since they leave that world as they go.
 */
#include "world/CoursePhysics.h"

#include "entities/EntityAssets.h"
#include "entities/StaticBodies.h"
#include "physics/BulletConversions.h"

#include <algorithm>

CoursePhysics::CoursePhysics(CourseModels models, bool quiet) : models(models), quiet(quiet), world(!quiet) {
    layOut();
}

void CoursePhysics::layOut() {
    random = RandomGenerator();
    stepNumber = 0;
    wonAt = 0;
    lostAt = 0;
    decided = false;
    decisionHealth = 0.0f;
    shipDestroyed = false;
    layOutLevel(*this, random);
}

void CoursePhysics::clear() {
    containers.clear();
    station.release();
    shipBody.reset();
}

void CoursePhysics::restart() {
    clear();
    world.rebuild();
    layOut();
}

void CoursePhysics::spawnShip() {
    shipBody = std::make_unique<ShipBody>(world, models.ship, modelPathOf("spaceship"));
    shipBody->logsHits = !quiet;
    shipBody->health.onDeath = [this] {
        shipDestroyed = true;
        if (lostAt == 0) {
            lostAt = stepNumber;
            decide();
        }
    };
}

void CoursePhysics::spawnStation() {
    station = createMeshActor(world, models.station, modelPathOf("space_station_modules"), stationTransform());
    addStationBounds(station, this);
}

void CoursePhysics::spawnContainer(const glm::vec3& position, const glm::vec3& spin) {
    const btTransform pose(btQuaternion::getIdentity(), toBullet(position));
    auto container = std::make_unique<Container>();
    container->body =
        std::make_unique<ContainerBody>(world, models.container, modelPathOf("container"), pose, toBullet(spin));
    // The flag's address holds while the vector grows or erases, because each Container is its own
    // heap allocation.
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
    // The first outcome fixes the health; a later one, such as a death after the finish, leaves it
    // alone.
    if (!decided) {
        decided = true;
        decisionHealth = shipBody ? shipBody->health.current() : 0.0f;
    }
}

uint64_t CoursePhysics::decidedAt() const {
    // Zero stands for not yet, so the sum is whichever outcome exists: 0 and 412 give 412. With
    // both set, 300 and 412 give 300.
    if (wonAt == 0 || lostAt == 0) {
        return wonAt + lostAt;
    }
    return std::min(wonAt, lostAt);
}

void CoursePhysics::step(const MovementKeys& keys, float seconds) {
    markStepStart();
    runStep(keys, seconds);
}

void CoursePhysics::markStepStart() { world.markStepStart(); }

void CoursePhysics::runStep(const MovementKeys& keys, float seconds) {
    if (shipBody) {
        shipBody->steer(keys, seconds);
    }
    // Counted before the world steps, so an outcome in the first step is recorded as 1, not as the
    // 0 that means none.
    ++stepNumber;
    world.step(seconds);
    // In spawn order, as the scene removes them: the ship first, then the containers.
    if (shipDestroyed) {
        shipBody.reset();
        shipDestroyed = false;
    }
    for (auto it = containers.begin(); it != containers.end();) {
        it = (*it)->destroyed ? containers.erase(it) : it + 1;
    }
}

std::vector<Transform> CoursePhysics::drawAt(float fraction) const {
    std::vector<Transform> poses;
    EntityTransform pose;
    if (shipBody) {
        shipBody->actor.readInterpolatedPose(pose, fraction);
        poses.push_back(pose.pose);
    }
    for (const auto& container : containers) {
        container->body->actor.readInterpolatedPose(pose, fraction);
        poses.push_back(pose.pose);
    }
    return poses;
}
