// Where an entity is: a placement inside the model's own frame (`local`) and the world placement
// (`pose`), which the physics entities overwrite from their bodies every frame.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

struct Transform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< (w, x, y, z); identity
    glm::vec3 scale{1.0f};
};

struct EntityTransform {
    Transform local;
    Transform pose;

    /// A placement inside the model's frame, with an identity pose.
    static EntityTransform fromLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    /// A rotation inside the model's frame and a world position; everything else identity.
    static EntityTransform fromLocalRotationAndPosePosition(const glm::quat& localRotation,
                                                            const glm::vec3& posePosition);
};

/// translation(pose + local position) × rotation(pose) × rotation(local) × scale(pose) × scale(local).
glm::mat4 modelMatrix(const EntityTransform& transform);

/// Transpose of the inverse of the model matrix: carries normals through non-uniform scales.
glm::mat4 normalMatrix(const glm::mat4& model);
