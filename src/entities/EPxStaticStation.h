// The course: the station's modules, five invisible walls around the corridor and the finish.
#pragma once

#include "entities/EPxStatic.h"

class EPxStaticStation : public EPxStatic {
public:
    /// An empty `sharedGraphics` loads the station's model and textures; a new flight reuses them.
    explicit EPxStaticStation(Engine* engine, std::shared_ptr<entitySharedGraphics> sharedGraphics = nullptr);

    /// The ship entered or left the finish: the game is won.
    void onTrigger() override;
};
