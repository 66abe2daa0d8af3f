#include "passes/ShadowLight.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

glm::vec3 shadowLightPosition(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum) {
    return focus - lightDirection * frustum.distance;
}

glm::mat4 shadowLightMatrix(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum) {
    // glm's default perspective maps depth to -1..1; Vulkan clips below 0, which would cut away
    // every caster in the nearer part of the frustum.
    const glm::mat4 projection =
        glm::perspectiveRH_ZO(glm::radians(frustum.fovDegrees), 1.0f, frustum.nearPlane, frustum.farPlane);
    // A light shining straight up or down has no defined roll about (0, 1, 0); any other up works.
    const glm::vec3 direction = glm::normalize(lightDirection);
    const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAt(shadowLightPosition(lightDirection, focus, frustum), focus, up);
    return projection * view;
}
