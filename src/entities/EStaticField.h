// A force field: a translucent, glowing barrier at the side of the course. It has no body, so the
// ship flies through it, and it casts no shadow.
#pragma once

#include "entities/EEntity.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class EStaticField : public EEntity {
public:
    /// The field model with its own graphics (an empty `sharedGraphics` loads them), placed by a
    /// local transform and an identity pose.
    EStaticField(const EntityEnvironment& environment, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                 std::shared_ptr<entitySharedGraphics> sharedGraphics = nullptr);

    /// Draws with the force-field pipeline, blended over what is already drawn.
    void draw(VkCommandBuffer commandBuffer) override;
};
