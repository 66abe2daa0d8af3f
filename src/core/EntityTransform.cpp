/*
 * Builds placements from a local and a pose part and folds both into one model matrix, from which
 * the normal matrix is then derived.
 */
#include "core/EntityTransform.h"

#include <glm/gtc/matrix_transform.hpp>

EntityTransform EntityTransform::fromLocal(const glm::vec3& position, const glm::quat& rotation,
                                           const glm::vec3& scale) {
    EntityTransform transform;
    transform.local = {position, rotation, scale};
    return transform;
}

EntityTransform EntityTransform::fromLocalRotationAndPosePosition(const glm::quat& localRotation,
                                                                  const glm::vec3& posePosition) {
    EntityTransform transform;
    transform.local.rotation = localRotation;
    // The local position stays zero, so the sum in modelMatrix is this position alone.
    transform.pose.position = posePosition;
    return transform;
}

glm::mat4 modelMatrix(const EntityTransform& transform) {
    // The positions are added before any rotation or scale applies, so the pose neither turns nor
    // scales the local offset.
    const glm::mat4 translation = glm::translate(glm::mat4(1.0f), transform.pose.position + transform.local.position);
    const glm::mat4 rotation = glm::mat4_cast(transform.pose.rotation) * glm::mat4_cast(transform.local.rotation);
    const glm::mat4 scale =
        glm::scale(glm::mat4(1.0f), transform.pose.scale) * glm::scale(glm::mat4(1.0f), transform.local.scale);
    return translation * rotation * scale;
}

// The inverse exists only while no scale component is zero.
glm::mat4 normalMatrix(const glm::mat4& model) { return glm::transpose(glm::inverse(model)); }
