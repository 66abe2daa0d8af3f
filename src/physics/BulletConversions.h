// glm and Bullet types at the physics boundary, and the body pose of an entity's transform.
#pragma once

#include "core/EntityTransform.h"

#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

inline btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// The actor pose of an entity: translation local + pose position, rotation pose × local
/// rotation. Scales are not part of it: the collision shape carries the local scale.
inline btTransform actorPose(const EntityTransform& transform) {
    const glm::vec3 position = transform.local.position + transform.pose.position;
    const glm::quat rotation = glm::normalize(transform.pose.rotation * transform.local.rotation);
    return btTransform(toBullet(rotation), toBullet(position));
}
