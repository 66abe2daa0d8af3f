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
    const float reach = frustum.distance * std::tan(glm::radians(frustum.fovDegrees) * 0.5f);
    return std::abs(glm::dot(offset, basis.right)) + reach <= reach * frustum.aspect;
}

void ShadowAnchor::measureReach(glm::vec3 lightDirection) {
    // How far along x a focus may go from an anchor, each way, and still lie inside its map.
    const auto reach = [&](float sign) {
        float inside = 0.0f;
        float outside = frustum.farPlane;
        for (int halving = 0; halving < 40; ++halving) {
            const float middle = 0.5f * (inside + outside);
            const bool fits =
                focusInsideShadowMap(lightDirection, glm::vec3(0.0f), glm::vec3(sign * middle, 0.0f, 0.0f), frustum);
            (fits ? inside : outside) = middle;
        }
        return inside;
    };
    // A little short of the edges, for the snap's half a texel and the floats' rounding.
    constexpr float kMargin = 0.98f;
    const float back = reach(-1.0f);
    behind = back * kMargin;
    length = (back + reach(1.0f)) * kMargin;
    measuredDirection = lightDirection;
}

glm::vec3 ShadowAnchor::follow(glm::vec3 lightDirection, glm::vec3 focus) {
    if (measuredDirection != lightDirection) {
        measureReach(lightDirection);
    }
    if (!(length > 0.0f)) {
        // A map no wider than the square one: the light follows the focus.
        return snappedShadowAnchor(lightDirection, focus, frustum, mapHeight);
    }
    // Doubles keep the stretches exact far from the origin.
    const double stretch = std::floor(static_cast<double>(focus.x) / length);
    focus.x = static_cast<float>(stretch * length + behind);
    return snappedShadowAnchor(lightDirection, focus, frustum, mapHeight);
}
