// Where the flight's moving bodies are drawn. The simulation steps them; the entities only read,
// once a frame, where their body is between the last two steps, and leave once it has gone.
#pragma once

#include "core/EntityTransform.h"

#include <cstddef>
#include <optional>

/// Which of the flight's moving bodies an entity is drawn for.
struct BodyHandle {
    enum class Kind { Ship, Container };
    Kind kind = Kind::Ship;
    size_t index = 0;  ///< a container's place in the layout's order
};

class BodyPoses {
public:
    virtual ~BodyPoses() = default;
    /// The body's pose `fraction` of the way from the start of the last step (0) to its end (1);
    /// none once the body has gone.
    virtual std::optional<Transform> drawnPose(const BodyHandle& body, float fraction) const = 0;
};
