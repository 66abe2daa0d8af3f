/*
 * Writes the level out as builder calls; the fixed pieces come first and use no random draws.
 */
#include "world/Level.h"

#include "core/RandomGenerator.h"

#include <glm/gtc/constants.hpp>

namespace {

float radians(float degrees) { return degrees * (glm::pi<float>() / 180.0f); }

}  // namespace

void layOutShipStationAndFields(LevelBuilder& builder) {
    builder.spawnShip();
    builder.spawnStation();
    builder.spawnField({40, 0, -10}, glm::angleAxis(radians(90.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    builder.spawnField({40, 0, 10}, glm::angleAxis(radians(270.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
}

void layOutLevel(LevelBuilder& builder, RandomGenerator& random) {
    layOutShipStationAndFields(builder);
    // Each container spins at up to 1 rad/s about each axis.
    const auto spin = [&random] { return random.randomVec3(glm::vec3(0.0f), glm::vec3(1.0f)); };
    builder.spawnContainer({10, 0, 2}, spin());
    // Before their offsets, containers 2 to 23 sit 6 units apart in x, from 12 to 138.
    for (int i = 2; i <= 23; ++i) {
        // Drawn in its own statement because C++ leaves the order of argument evaluation open,
        // which could let the spin be drawn first.
        const glm::vec3 offset = random.randomVec3({-2, -5, -0.5f}, {2, 5, 0.5f});
        builder.spawnContainer(glm::vec3(6.0f * static_cast<float>(i), 5.0f, 0.0f) + offset, spin());
    }
}
