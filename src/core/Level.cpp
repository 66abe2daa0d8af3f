/*
 * Fills the engine's scene with a fixed arrangement through small spawn helpers called in a set
 * order. The ship, station and fields are placed by constants, while the containers after the
 * first add offsets from the engine's random generator. Both draws per container advance the same
 * generator, so adding, removing or reordering one moves the containers that follow.
 */
#include "core/Level.h"

#include "core/Engine.h"
#include "entities/EEntity.h"
#include "entities/EPxPlayerPawn.h"
#include "entities/EStaticField.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

namespace {

float radians(float degrees) { return degrees * (glm::pi<float>() / 180.0f); }

// The six paths fill TexturePaths by position, so their order matters; "container" for both
// arguments gives "assets/textures/container/container_albedo.dds" first.
TexturePaths texturesOf(const std::string& folder, const std::string& prefix) {
    const std::string base = "assets/textures/" + folder + "/" + prefix;
    return {base + "_albedo.dds", base + "_normal.dds", base + "_metallic.dds",
            base + "_roughness.dds", base + "_ao.dds", base + "_emit.dds"};
}

const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec4 kWarmTint{1.0f, 0.8f, 0.5f, 2.0f};

void spawnShip(Engine& engine) { engine.scene.spawn<EPxPlayerPawn>(); }

// Drawn stand-ins at the level's places until the physics entities replace them.
void spawnStation(Engine& engine) {
    EEntity* station = engine.scene.spawn<EEntity>(
        "assets/models/space_station_modules.obj", texturesOf("space_station_modules", "modules"),
        EntityTransform::fromLocalRotationAndPosePosition(glm::angleAxis(radians(90.0f), glm::vec3(0, 1, 0)),
                                                          {70.0f, -5.0f, 0.0f}),
        nullptr);
    station->entityColor = kWarmTint;
}

void spawnField(Engine& engine, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    engine.scene.spawn<EStaticField>(position, rotation, scale);
}

EEntity* spawnContainer(Engine& engine, const glm::vec3& position, std::shared_ptr<entitySharedGraphics> shared) {
    // The level position goes into the pose, while the local part keeps a zero offset and the 0.4
    // scale.
    EntityTransform transform = EntityTransform::fromLocal({0, 0, 0}, kIdentity, glm::vec3(0.4f));
    transform.pose.position = position;
    EEntity* container = engine.scene.spawn<EEntity>("assets/models/container.obj", texturesOf("container", "container"),
                                                     transform, std::move(shared));
    // A container draws its spin when it is made; the draws interleave with the layout's offsets.
    engine.randomGenerator.randomVec3({0, 0, 0}, {1, 1, 1});
    return container;
}

}  // namespace

void layOutLevel(Engine& engine) {
    spawnShip(engine);
    spawnStation(engine);
    // Turns of 90 and 270 degrees about x point the two fields' local y axes towards each other.
    spawnField(engine, {40, 0, -10}, glm::angleAxis(radians(90.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    spawnField(engine, {40, 0, 10}, glm::angleAxis(radians(270.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    // Must come before the loop, which hands this container's shared graphics to the other 22.
    const EEntity* first = spawnContainer(engine, {10, 0, 2}, nullptr);
    for (int i = 2; i <= 23; ++i) {
        const glm::vec3 offset = engine.randomGenerator.randomVec3({-2, -5, -0.5f}, {2, 5, 0.5f});
        // For i = 2 the base x is 12, so x lands between 10 and 14; for i = 23 it lands between
        // 136 and 140.
        const glm::vec3 position = glm::vec3(6.0f * static_cast<float>(i), 5.0f, 0.0f) + offset;
        spawnContainer(engine, position, first->sharedGraphics());
    }
}
