// The course as drawn: the station's modules. Its body, with the invisible walls and the finish,
// is the simulation's.
#pragma once

#include "entities/EPxStatic.h"

class EPxStaticStation : public EPxStatic {
public:
    /// An empty `sharedGraphics` loads the station's model and textures; a new flight reuses them.
    explicit EPxStaticStation(const EntityEnvironment& environment,
                              std::shared_ptr<entitySharedGraphics> sharedGraphics = nullptr);
};
