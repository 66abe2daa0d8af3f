// The graphics of the level's models as the first layout loaded them, kept so that a new flight
// lays the level out again without loading a model or a texture twice.
#pragma once

#include "entities/EntitySharedGraphics.h"

#include <array>
#include <memory>

struct LevelGraphics {
    std::shared_ptr<entitySharedGraphics> ship;
    std::shared_ptr<entitySharedGraphics> station;
    std::array<std::shared_ptr<entitySharedGraphics>, 2> fields;  ///< each field has its own
    std::shared_ptr<entitySharedGraphics> container;               ///< shared by every container

    bool kept() const { return ship != nullptr; }
};
