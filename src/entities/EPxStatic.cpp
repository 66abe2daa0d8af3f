/*
 * Adds to EEntity the promise that the pose stays as constructed; changing the transform later
 * would leave a kept shadow depth out of date.
 */
#include "entities/EPxStatic.h"

#include <utility>

EPxStatic::EPxStatic(const EntityEnvironment& environment, std::string modelPath, TexturePaths texturePaths,
                     const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : EEntity(environment, std::move(modelPath), std::move(texturePaths), transform, std::move(sharedGraphics)) {
    neverMoves = true;
}
