#include "bodies/StaticBodies.h"

#include "bodies/ModelCollision.h"

#include <glm/gtc/constants.hpp>

namespace {

constexpr float kPi = glm::pi<float>();
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kForward{0, 0, 1};

}  // namespace

StaticActor createMeshActor(PhysicsWorld& world, const GeometryData& model, const std::string& modelPath,
                            const EntityTransform& transform) {
    return world.createStaticActor(*modelTriangles(model, modelPath), transform, obstacleFilterData, nullptr);
}

EntityTransform stationTransform() {
    const float quarterTurn = 90.0f * (kPi / 180.0f);
    return EntityTransform::fromLocalRotationAndPosePosition(glm::angleAxis(quarterTurn, kUp), {70.0f, -5.0f, 0.0f});
}

void addStationBounds(StaticActor& station, ContactListener* finish) {
    // In the actor's frame the walls close the box x -10..10, y -2..7, z from -72 on; in the world
    // the course runs along +X from x = -2, with y -7..2 and z -10..10.
    station.addPlane({-10, 0, 0}, glm::quat(1, 0, 0, 0));
    station.addPlane({10, 0, 0}, glm::angleAxis(kPi, kUp));
    station.addPlane({0, 7, 0}, glm::angleAxis(-kPi / 2, kForward));
    station.addPlane({0, -2, 0}, glm::angleAxis(kPi / 2, kForward));
    station.addPlane({0, 0, -72}, glm::angleAxis(-kPi / 2, kUp));
    // The finish: from z = 85 on, which is x >= 155 in the world.
    station.addTriggerPlane({0, 0, 85}, glm::angleAxis(kPi / 2, kUp), finish);
}
