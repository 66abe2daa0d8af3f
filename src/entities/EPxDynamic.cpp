#include "entities/EPxDynamic.h"

#include "app/Engine.h"

#include <utility>

EPxDynamic::EPxDynamic(Engine* engine, std::string modelPath, TexturePaths texturePaths,
                       const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(engine, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)) {}

void EPxDynamic::attach(std::unique_ptr<DynamicBody> dynamicBody) {
    body = std::move(dynamicBody);
    body->health.onDeath = [this] { destroyed = true; };
}

void EPxDynamic::update(float) {
    if (body) {
        body->actor.readInterpolatedPose(transform, engine->stepLoop.drawFraction());
    }
}
