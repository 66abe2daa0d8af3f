// An entity with a moving body: the convex hull of its model, a health record that contacts wear
// down, and the pose read back from the body every frame.
#pragma once

#include "entities/EEntity.h"
#include "entities/Health.h"
#include "physics/PhysicsActors.h"

class EPxDynamic : public EEntity {
public:
    /// Builds the hull of the model at density 1 with gravity off; death marks it destroyed.
    EPxDynamic(Engine* engine, std::string modelPath, TexturePaths texturePaths, const EntityTransform& transform,
               std::shared_ptr<entitySharedGraphics> sharedGraphics);

    /// Copies the body's pose into the transform.
    void update(float dt) override;
    /// Turns the impulse sum into an average force over the frame and takes it as damage.
    void onCollision(float force) override;

    DynamicActor actor;
    Health health;
};
