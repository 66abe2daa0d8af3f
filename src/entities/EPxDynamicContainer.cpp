#include "entities/EPxDynamicContainer.h"

#include "core/Engine.h"
#include "entities/EntityAssets.h"

#include <utility>

namespace {
constexpr float kScale = 0.4f;
constexpr float kHealth = 1000.0f;
}  // namespace

EPxDynamicContainer::EPxDynamicContainer(Engine* engine, const btTransform& worldPose, const btVector3& spin,
                                         std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EPxDynamic(engine, modelPathOf("container"), texturePathsOf("container", "container"),
                 EntityTransform::fromLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(kScale)),
                 std::move(sharedGraphics)) {
    actor.setGlobalPose(worldPose);
    actor.setAngularVelocity(spin);
    health.setCurrent(kHealth);
}
