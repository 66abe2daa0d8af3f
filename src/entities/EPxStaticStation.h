// The course: the station's modules, five invisible walls around the corridor and the finish.
#pragma once

#include "entities/EPxStatic.h"

class EPxStaticStation : public EPxStatic {
public:
    explicit EPxStaticStation(Engine* engine);

    /// The ship entered or left the finish: the game is won.
    void onTrigger() override;
};
