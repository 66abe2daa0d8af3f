// Where an entity is: a placement inside the model's own frame and a world placement on top of it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// A placement: position, unit rotation and per-axis scale.
struct Transform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< (w, x, y, z)
    glm::vec3 scale{1.0f};
};

/// `local` places the model in its own frame; `pose` is the world placement, which the physics
/// entities overwrite (position and rotation) from their body every frame.
struct EntityTransform {
    Transform local;
    Transform pose;

    /// Local position, rotation and scale; identity pose.
    static EntityTransform fromLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
        EntityTransform transform;
        transform.local = {position, rotation, scale};
        return transform;
    }

    /// Local rotation and pose position; everything else identity.
    static EntityTransform fromLocalRotationAndPosePosition(const glm::quat& localRotation,
                                                            const glm::vec3& posePosition) {
        EntityTransform transform;
        transform.local.rotation = localRotation;
        transform.pose.position = posePosition;
        return transform;
    }
};

/// Translation by pose + local position, times pose rotation × local rotation, times
/// pose scale × local scale.
glm::mat4 modelMatrix(const EntityTransform& transform);
