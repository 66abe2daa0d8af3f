#include "passes/ShadowLight.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// A light shining straight up or down has no defined roll about (0, 1, 0); any other up works.
glm::vec3 upHint(glm::vec3 forward) {
    return std::abs(forward.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

ShadowLightBasis shadowLightBasis(glm::vec3 lightDirection) {
    // As glm::lookAt builds them.
    ShadowLightBasis basis;
    basis.forward = glm::normalize(lightDirection);
    basis.right = glm::normalize(glm::cross(basis.forward, upHint(basis.forward)));
    basis.up = glm::cross(basis.right, basis.forward);
    return basis;
}

float shadowTexelAtFocus(const ShadowLightFrustum& frustum, float mapHeight) {
    return 2.0f * frustum.distance * std::tan(glm::radians(frustum.fovDegrees) * 0.5f) / mapHeight;
}

glm::vec3 shadowLightPosition(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum) {
    return focus - lightDirection * frustum.distance;
}

glm::mat4 shadowLightMatrix(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum) {
    // glm's default projections map depth to -1..1; Vulkan clips below 0, which would cut away
    // every caster in the nearer part of the box.
    const float halfHeight = frustum.distance * std::tan(glm::radians(frustum.fovDegrees) * 0.5f);
    const float halfWidth = halfHeight * frustum.aspect;
    const glm::mat4 projection =
        glm::orthoRH_ZO(-halfWidth, halfWidth, -halfHeight, halfHeight, frustum.nearPlane, frustum.farPlane);
    const glm::vec3 up = upHint(glm::normalize(lightDirection));
    const glm::mat4 view = glm::lookAt(shadowLightPosition(lightDirection, focus, frustum), focus, up);
    return projection * view;
}
