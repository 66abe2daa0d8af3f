#include "world/LevelScene.h"

#include "entities/EPxDynamicContainer.h"
#include "entities/EPxPlayerPawn.h"
#include "entities/EPxStaticStation.h"
#include "entities/EStaticField.h"
#include "world/CourseLayout.h"
#include "world/Scene.h"

namespace {

/// Spawns an entity for each piece the layout asks for; containers are numbered in its order, as
/// the simulation numbers their bodies.
class SceneBuilder : public LevelBuilder {
public:
    SceneBuilder(Scene& scene, const EntityEnvironment& environment, const LevelGraphics& kept)
        : scene(scene), environment(environment), kept(kept) {}

    void spawnShip() override { made.ship = scene.spawn<EPxPlayerPawn>(environment, kept.ship)->sharedGraphics(); }
    void spawnStation() override {
        made.station = scene.spawn<EPxStaticStation>(environment, kept.station)->sharedGraphics();
    }
    void spawnField(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) override {
        const size_t index = fieldCount++ % made.fields.size();
        made.fields[index] =
            scene.spawn<EStaticField>(environment, position, rotation, scale, kept.fields[index])->sharedGraphics();
    }
    void spawnContainer(const glm::vec3&, const glm::vec3&) override {
        // The first container loads the graphics (unless they are kept); the others share them.
        // Only its pointer is held meanwhile, so each container counts its own share.
        const EEntity* container = scene.spawn<EPxDynamicContainer>(
            environment, containerCount++, firstContainer ? firstContainer->sharedGraphics() : kept.container);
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
    Scene& scene;
    const EntityEnvironment& environment;
    const LevelGraphics& kept;
    LevelGraphics made;
    const EEntity* firstContainer = nullptr;
    size_t fieldCount = 0;
    size_t containerCount = 0;
};

}  // namespace

void spawnLevelEntities(Scene& scene, const EntityEnvironment& environment, LevelGraphics& graphics,
                        uint32_t number) {
    SceneBuilder builder(scene, environment, graphics);
    // The layout's draws place the containers, whose bodies the simulation makes; here they are
    // only counted, each entity drawn where its body is.
    layOutCourse(builder, number);
    if (!graphics.kept()) {
        graphics = builder.used();
    }
}

CourseModels courseModelsOf(const LevelGraphics& graphics) {
    return {graphics.ship->geometry, graphics.container->geometry, graphics.station->geometry};
}
