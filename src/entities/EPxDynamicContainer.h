// An obstacle container: floats where it is placed, spins, and breaks after enough hits.
#pragma once

#include "entities/EPxDynamic.h"

#include <LinearMath/btTransform.h>

class EPxDynamicContainer : public EPxDynamic {
public:
    /// An empty `sharedGraphics` loads the container model and textures; the level hands the first
    /// container's to all the others. `spin` is the angular velocity the level drew for it.
    EPxDynamicContainer(Engine* engine, const btTransform& worldPose, const btVector3& spin,
                        std::shared_ptr<entitySharedGraphics> sharedGraphics);
};
