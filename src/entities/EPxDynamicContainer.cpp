#include "entities/EPxDynamicContainer.h"

#include "core/Engine.h"
#include "entities/EntityAssets.h"
#include "physics/BulletConversions.h"

#include <utility>

namespace {
constexpr float kScale = 0.4f;
constexpr float kHealth = 1000.0f;
}  // namespace

EPxDynamicContainer::EPxDynamicContainer(Engine* engine, const btTransform& worldPose,
                                         std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EPxDynamic(engine, modelPathOf("container"), texturePathsOf("container", "container"),
                 EntityTransform::fromLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(kScale)),
                 std::move(sharedGraphics)) {
    actor.setGlobalPose(worldPose);
    actor.setAngularVelocity(toBullet(engine->randomGenerator.randomVec3(glm::vec3(0.0f), glm::vec3(1.0f))));
    health.setCurrent(kHealth);
}
