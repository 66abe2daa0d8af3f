// An entity drawn for a fixed body of the flight's simulation: it never moves.
#pragma once

#include "entities/EEntity.h"

class EPxStatic : public EEntity {
public:
    EPxStatic(const EntityEnvironment& environment, std::string modelPath, TexturePaths texturePaths,
              const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics);
};
