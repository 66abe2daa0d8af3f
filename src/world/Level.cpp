#include "world/Level.h"

#include "app/Engine.h"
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
    SceneBuilder(Engine& engine, const LevelGraphics& kept) : engine(engine), kept(kept) {}

    void spawnShip() override { made.ship = engine.scene.spawn<EPxPlayerPawn>(kept.ship)->sharedGraphics(); }
    void spawnStation() override {
        made.station = engine.scene.spawn<EPxStaticStation>(kept.station)->sharedGraphics();
    }
    void spawnField(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) override {
        const size_t index = fieldCount++ % made.fields.size();
        made.fields[index] =
            engine.scene.spawn<EStaticField>(position, rotation, scale, kept.fields[index])->sharedGraphics();
    }
    void spawnContainer(const glm::vec3& position, const glm::vec3& spin) override {
        const btTransform pose(btQuaternion::getIdentity(), toBullet(position));
        // The first container loads the graphics (unless they are kept); the others share them.
        // Only its pointer is held meanwhile, so each container counts its own share.
        const EEntity* container = engine.scene.spawn<EPxDynamicContainer>(
            pose, toBullet(spin), firstContainer ? firstContainer->sharedGraphics() : kept.container);
        if (!firstContainer) {
            firstContainer = container;
        }
    }

    /// The graphics the layout used.
    LevelGraphics used() {
        made.container = firstContainer ? firstContainer->sharedGraphics() : nullptr;
        return made;
    }

private:
    Engine& engine;
    const LevelGraphics& kept;
    LevelGraphics made;
    const EEntity* firstContainer = nullptr;
    size_t fieldCount = 0;
};

}  // namespace

void layOutLevel(LevelBuilder& builder, RandomGenerator& random) {
    builder.spawnShip();
    builder.spawnStation();
    builder.spawnField({40, 0, -10}, glm::angleAxis(radians(90.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    builder.spawnField({40, 0, 10}, glm::angleAxis(radians(270.0f), glm::vec3(1, 0, 0)), {50, 2, 10});
    // Each container spins at up to 1 rad/s about each axis.
    const auto spin = [&random] { return random.randomVec3(glm::vec3(0.0f), glm::vec3(1.0f)); };
    builder.spawnContainer({10, 0, 2}, spin());
    for (int i = 2; i <= 23; ++i) {
        const glm::vec3 offset = random.randomVec3({-2, -5, -0.5f}, {2, 5, 0.5f});
        builder.spawnContainer(glm::vec3(6.0f * static_cast<float>(i), 5.0f, 0.0f) + offset, spin());
    }
}

void layOutLevel(Engine& engine) {
    SceneBuilder builder(engine, engine.levelGraphics);
    layOutLevel(builder, engine.randomGenerator);
    if (!engine.levelGraphics.kept()) {
        engine.levelGraphics = builder.used();
    }
}
