#include "entities/EPxStaticStation.h"

#include "core/Engine.h"
#include "entities/EntityAssets.h"

#include <glm/gtc/constants.hpp>

namespace {

constexpr float kPi = glm::pi<float>();
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kForward{0, 0, 1};

EntityTransform stationTransform() {
    const float quarterTurn = 90.0f * (kPi / 180.0f);
    return EntityTransform::fromLocalRotationAndPosePosition(glm::angleAxis(quarterTurn, kUp), {70.0f, -5.0f, 0.0f});
}

}  // namespace

EPxStaticStation::EPxStaticStation(Engine* engine)
    : EPxStatic(engine, modelPathOf("space_station_modules"), texturePathsOf("space_station_modules", "modules"),
                stationTransform(), nullptr) {
    entityColor = {1.0f, 0.8f, 0.5f, 2.0f};
    // In the actor's frame the walls close the box x -10..10, y -2..7, z from -72 on; in the world
    // the course runs along +X from x = -2, with y -7..2 and z -10..10.
    actor.addPlane({-10, 0, 0}, glm::quat(1, 0, 0, 0));
    actor.addPlane({10, 0, 0}, glm::angleAxis(kPi, kUp));
    actor.addPlane({0, 7, 0}, glm::angleAxis(-kPi / 2, kForward));
    actor.addPlane({0, -2, 0}, glm::angleAxis(kPi / 2, kForward));
    actor.addPlane({0, 0, -72}, glm::angleAxis(-kPi / 2, kUp));
    // The finish: from z = 85 on, which is x >= 155 in the world.
    actor.addTriggerPlane({0, 0, 85}, glm::angleAxis(kPi / 2, kUp), this);
}

void EPxStaticStation::onTrigger() { engine->gameEvents.playerWon(); }
