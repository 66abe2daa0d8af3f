#include "entities/EPxDynamicContainer.h"

#include "app/Engine.h"
#include "entities/EntityAssets.h"

#include <utility>

EPxDynamicContainer::EPxDynamicContainer(Engine* engine, const btTransform& worldPose, const btVector3& spin,
                                         std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EPxDynamic(engine, modelPathOf("container"), texturePathsOf("container", "container"), ContainerBody::transform(),
                 std::move(sharedGraphics)) {
    attach(std::make_unique<ContainerBody>(engine->physicsWorld, graphics->geometry, modelPath, worldPose, spin));
}
