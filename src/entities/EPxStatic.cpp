#include "entities/EPxStatic.h"

#include "app/Engine.h"
#include "entities/StaticBodies.h"

#include <utility>

EPxStatic::EPxStatic(Engine* engine, std::string modelPath, TexturePaths texturePaths,
                     const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(engine, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)),
      actor(createMeshActor(engine->physicsWorld, graphics->geometry, this->modelPath, this->transform)) {
    neverMoves = true;
}
