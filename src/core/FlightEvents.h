// What happened in one physics step of a flight, where it happened: the simulation and the flight
// say it, the sound (and whatever else wants to know) hears it. Plain records.
#pragma once

#include "core/MovementKeys.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

struct FlightEvent {
    enum class Kind {
        ShipHit,             ///< a reported contact of the ship; `damage` is what it cost
        ContainerDestroyed,  ///< at the container's place
        ShipDestroyed,       ///< at the ship's last place
        Finish,              ///< the flight won, at the ship; `newBest` when it beats the best
    };
    Kind kind = Kind::ShipHit;
    glm::vec3 position{0.0f};
    float damage = 0.0f;
    bool newBest = false;
};

/// One step as the flight flew it: its number (from 1), the keys held and what happened.
struct StepRecord {
    uint64_t step = 0;
    MovementKeys keys;
    std::vector<FlightEvent> events;
};
