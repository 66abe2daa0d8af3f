#include "entities/EPxDynamic.h"

#include "core/Engine.h"
#include "entities/ModelCollision.h"

#include <utility>

namespace {
constexpr float kDensity = 1.0f;
}

EPxDynamic::EPxDynamic(Engine* engine, std::string modelPath, TexturePaths texturePaths,
                       const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(engine, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)) {
    actor = engine->physicsWorld.createDynamicActor(*modelHull(*this), this->transform, kDensity, obstacleFilterData,
                                                    this, Gravity::Off);
    // Removal waits for the scene's next walk: the body must not go while the step reports on it.
    health.onDeath = [this] { destroyed = true; };
}

void EPxDynamic::update(float dt) { actor.readPose(transform); }

void EPxDynamic::onCollision(float force) { health.damage(force / engine->timer.delta()); }
