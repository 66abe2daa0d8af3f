// An entity with a fixed body made of its model's triangles.
#pragma once

#include "entities/EEntity.h"
#include "physics/PhysicsActors.h"

class EPxStatic : public EEntity {
public:
    EPxStatic(Engine* engine, std::string modelPath, TexturePaths texturePaths, const EntityTransform& transform,
              std::shared_ptr<entitySharedGraphics> sharedGraphics);

    StaticActor actor;
};
