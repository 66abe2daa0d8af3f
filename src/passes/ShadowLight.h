// Where the shadow-casting light stands and how it projects the scene into the shadow map.
#pragma once

#include <glm/glm.hpp>

/// The light's box: a parallel projection along the light from `distance` behind the focus point,
/// as tall as a 45° view is at that distance. Parallel, as the light itself is directional: the
/// shadows fall the same way wherever the light is anchored, so anchoring it elsewhere moves no
/// shadow.
struct ShadowLightFrustum {
    float fovDegrees = 45.0f;  ///< sets the box's height: that of a view of this angle at `distance`
    float nearPlane = 20.0f;
    float farPlane = 200.0f;
    float distance = 50.0f;  ///< from the light to the focus point
    /// Width over height of the map. The course runs along the map's width, so a wider map keeps
    /// the light still for longer; the texels stay square.
    float aspect = 1.0f;
};

/// The light's own axes, as its view matrix has them: `forward` along the light, `right` along the
/// map's width, `up` along its height.
struct ShadowLightBasis {
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
};

ShadowLightBasis shadowLightBasis(glm::vec3 lightDirection);

/// The world size of one map texel (in both directions: the texels are square).
float shadowTexelAtFocus(const ShadowLightFrustum& frustum, float mapHeight);

/// The light's position: `distance` back along `lightDirection` from `focus`.
glm::vec3 shadowLightPosition(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum);

/// Projection × view of the light looking from its position at `focus`. Depth runs from 0 at the
/// near plane to 1 at the far plane (Vulkan's clip range), and clip-space y is not flipped, so a
/// shadow-map texture coordinate is ndc.xy * 0.5 + 0.5.
glm::mat4 shadowLightMatrix(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum);
