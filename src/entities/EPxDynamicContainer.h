// An obstacle container: floats where it is placed, spins, and breaks after enough hits.
#pragma once

#include "entities/EPxDynamic.h"

#include <LinearMath/btTransform.h>

class EPxDynamicContainer : public EPxDynamic {
public:
    /// An empty `sharedGraphics` loads the container model and textures; the level hands the first
    /// container's to all the others. Draws its spin from the engine's random generator.
    EPxDynamicContainer(Engine* engine, const btTransform& worldPose,
                        std::shared_ptr<entitySharedGraphics> sharedGraphics);
};
