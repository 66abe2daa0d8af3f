#include "entities/EPxStatic.h"

#include "core/Engine.h"
#include "entities/ModelCollision.h"

#include <utility>

EPxStatic::EPxStatic(Engine* engine, std::string modelPath, TexturePaths texturePaths,
                     const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(engine, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)) {
    actor =
        engine->physicsWorld.createStaticActor(*modelTriangles(*this), this->transform, obstacleFilterData, nullptr);
}
