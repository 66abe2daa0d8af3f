// An obstacle container as drawn: where the simulation has it, spinning, until enough hits break it.
#pragma once

#include "entities/EPxDynamic.h"

#include <cstddef>

class EPxDynamicContainer : public EPxDynamic {
public:
    /// The container `index` of the layout (from 0, in spawn order). An empty `sharedGraphics`
    /// loads the container model and textures; the level hands the first container's to the others.
    EPxDynamicContainer(const EntityEnvironment& environment, size_t index,
                        std::shared_ptr<entitySharedGraphics> sharedGraphics);
};
