// An entity with a moving body: the convex hull of its model with a health record, drawn where
// the body is between the last two physics steps.
#pragma once

#include "entities/DynamicBodies.h"
#include "entities/EEntity.h"

#include <memory>

class EPxDynamic : public EEntity {
public:
    EPxDynamic(Engine* engine, std::string modelPath, TexturePaths texturePaths, const EntityTransform& transform,
               std::shared_ptr<entitySharedGraphics> sharedGraphics);

    /// Places the entity where its body is between the last two steps.
    void update(float dt) override;

    std::unique_ptr<DynamicBody> body;

protected:
    /// Takes the body the subclass built from this entity's model; its death marks the entity
    /// destroyed (removal waits until the step's reports are over).
    void attach(std::unique_ptr<DynamicBody> dynamicBody);
};
