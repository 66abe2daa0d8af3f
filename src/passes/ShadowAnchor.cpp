#include "passes/ShadowAnchor.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this share of the right axis along x, a texel step along x would be metres long.
constexpr float kLeastRightAlongX = 0.1f;

}  // namespace

uint32_t shadowMapWidth(uint32_t mapHeight, uint32_t largestWidth) {
    return std::max(mapHeight, std::min(2 * mapHeight, largestWidth));
}

glm::vec3 snappedShadowAnchor(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum,
                              float mapHeight) {
    const float rightAlongX = std::abs(shadowLightBasis(lightDirection).right.x);
    if (rightAlongX < kLeastRightAlongX) {
        return focus;
    }
    // One grid for the whole world, not steps from the last anchor: coming back to a place gives
    // the very same light matrix. Doubles keep the grid exact far from the origin.
    const double step = static_cast<double>(shadowTexelAtFocus(frustum, mapHeight)) / rightAlongX;
    focus.x = static_cast<float>(std::round(focus.x / step) * step);
    return focus;
}

bool focusInsideShadowMap(glm::vec3 lightDirection, glm::vec3 anchor, glm::vec3 focus,
                          const ShadowLightFrustum& frustum) {
    const ShadowLightBasis basis = shadowLightBasis(lightDirection);
    const glm::vec3 offset = focus - anchor;
    const float halfTan = std::tan(glm::radians(frustum.fovDegrees) * 0.5f);
    const float reach = frustum.distance * halfTan;
    // A focus farther from the light meets a wider part of the frustum.
    const float depth = frustum.distance + glm::dot(offset, basis.forward);
    const float halfWidth = depth * halfTan * frustum.aspect;
    return std::abs(glm::dot(offset, basis.right)) + reach <= halfWidth;
}

glm::vec3 ShadowAnchor::follow(glm::vec3 lightDirection, glm::vec3 focus) {
    if (!anchor || lightDirection != anchoredDirection ||
        !focusInsideShadowMap(lightDirection, *anchor, focus, frustum)) {
        anchor = snappedShadowAnchor(lightDirection, focus, frustum, mapHeight);
        anchoredDirection = lightDirection;
    }
    return *anchor;
}
