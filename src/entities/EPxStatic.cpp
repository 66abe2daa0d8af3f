#include "entities/EPxStatic.h"

#include "core/Engine.h"

#include <utility>

EPxStatic::EPxStatic(Engine* engine, std::string modelPath, TexturePaths texturePaths,
                     const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(engine, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)) {
    const auto mesh = PhysicsWorld::buildTriangleMesh(toPhysicsPoints(graphics->geometry), graphics->geometry.indices);
    actor = engine->physicsWorld.createStaticActor(*mesh, this->transform, obstacleFilterData, nullptr);
}
