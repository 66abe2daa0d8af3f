/*
 * Places the ship, the station, two fields and a row of 23 containers. The layout speaks only to a
 * LevelBuilder and a random generator, so another builder can receive the same placements; the
 * overload for the engine passes one that spawns them in its scene.
 */
#include "game/Level.h"

#include "game/Engine.h"
#include "core/RandomGenerator.h"
#include "entities/EPxDynamicContainer.h"
#include "entities/EPxPlayerPawn.h"
#include "entities/EPxStaticStation.h"
#include "entities/EStaticField.h"
#include "entities/EntityAssets.h"
#include "physics/BulletConversions.h"

#include <glm/gtc/constants.hpp>

#include <memory>

namespace {

float radians(float degrees) { return degrees * (glm::pi<float>() / 180.0f); }

class SceneBuilder : public LevelBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine(engine) {}

    void spawnShip() override { engine.scene.spawn<EPxPlayerPawn>(); }
    void spawnStation() override { engine.scene.spawn<EPxStaticStation>(); }
    void spawnField(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) override {
        engine.scene.spawn<EStaticField>(position, rotation, scale);
    }
    void spawnContainer(const glm::vec3& position, const glm::vec3& spin) override {
        const btTransform pose(btQuaternion::getIdentity(), toBullet(position));
        // The first container gets a null pointer, and each later one adopts the first one's
        // graphics, so they share one set.
        const EEntity* container = engine.scene.spawn<EPxDynamicContainer>(
            pose, toBullet(spin), firstContainer ? firstContainer->sharedGraphics() : nullptr);
        if (!firstContainer) {
            firstContainer = container;
        }
    }

private:
    Engine& engine;
    // Not owned; it must stay valid while this builder spawns containers.
    const EEntity* firstContainer = nullptr;
};

}  // namespace

void layOutLevel(LevelBuilder& builder, RandomGenerator& random) {
    builder.spawnShip();
    builder.spawnStation();
    // The scale applies before the turn, so the thin y axis ends up along z. At 90 degrees local
    // +y points to +z, at 270 to -z, so both fields turn that side towards z = 0.
    builder.spawnField({40, 0, -10}, glm::angleAxis(radians(90.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    builder.spawnField({40, 0, 10}, glm::angleAxis(radians(270.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    // Each container spins at up to 1 rad/s about each axis.
    const auto spin = [&random] { return random.randomVec3(glm::vec3(0.0f), glm::vec3(1.0f)); };
    builder.spawnContainer({10, 0, 2}, spin());
    for (int i = 2; i <= 23; ++i) {
        // Drawn in its own statement, ahead of the spin: as arguments of one call, the two draws
        // would have no fixed order. For i = 2, x lies in 10 to 14, for i = 3 in 16 to 20.
        const glm::vec3 offset = random.randomVec3({-2, -5, -0.5f}, {2, 5, 0.5f});
        builder.spawnContainer(glm::vec3(6.0f * static_cast<float>(i), 5.0f, 0.0f) + offset, spin());
    }
}

void layOutLevel(Engine& engine) {
    SceneBuilder builder(engine);
    layOutLevel(builder, engine.randomGenerator);
}
