/*
 * Folds an entity's two placements into one matrix that scales a vertex first, then rotates it,
 * then translates it.
 */
#include "entities/EntityTransform.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 modelMatrix(const EntityTransform& transform) {
    const Transform& local = transform.local;
    const Transform& pose = transform.pose;
    // Positions simply add, unaffected by the pose's rotation or scale.
    const glm::mat4 translation = glm::translate(glm::mat4(1.0f), pose.position + local.position);
    const glm::mat4 rotation = glm::mat4_cast(pose.rotation) * glm::mat4_cast(local.rotation);
    const glm::mat4 scale = glm::scale(glm::mat4(1.0f), pose.scale) * glm::scale(glm::mat4(1.0f), local.scale);
    return translation * rotation * scale;
}
