// An entity drawn for a moving body of the flight's simulation, where the body is between the last
// two physics steps; it leaves once its body has gone.
#pragma once

#include "entities/BodyPoses.h"
#include "entities/EEntity.h"

#include <memory>

class EPxDynamic : public EEntity {
public:
    EPxDynamic(const EntityEnvironment& environment, BodyHandle body, std::string modelPath,
               TexturePaths texturePaths, const EntityTransform& transform,
               std::shared_ptr<entitySharedGraphics> sharedGraphics);

    /// Places the entity where its body is between the last two steps, or destroys it once the body
    /// has gone.
    void update(float dt) override;

    BodyHandle body;
};
