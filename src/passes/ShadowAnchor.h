// Where the shadow light looks. The light does not follow the camera's focus frame by frame: the
// course is cut into stretches as long as the middle of a map wider than the camera needs, and the
// light looks at the stretch the focus is in, so the station's depth can be kept and copied in
// while the focus flies through it. Which stretch, and so the light, follows from the focus alone,
// not from the frames before: a given moment is shadowed alike at any frame rate.
#pragma once

#include "passes/ShadowLight.h"

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

/// Twice as wide as tall, as far as the device allows (`largestWidth`).
uint32_t shadowMapWidth(uint32_t mapHeight, uint32_t largestWidth);

/// `focus` with its x moved onto the world grid whose step moves the light by exactly one texel
/// of the focus plane along its right axis; y and z stay. The course runs along x, so a jump
/// between two such anchors moves what lies near the map's middle by whole texels across the map,
/// and the station's shadow edges do not crawl. Not exactly everywhere: a little of a move along x
/// runs along the light and across the map's height (7 % each for the scene's light), which scales
/// the map about its middle and moves it by fractions of a texel up or down; no move along the
/// course avoids both. A light whose right axis has almost nothing along x leaves `focus` as it is.
glm::vec3 snappedShadowAnchor(glm::vec3 lightDirection, glm::vec3 focus, const ShadowLightFrustum& frustum,
                              float mapHeight);

/// Whether the light anchored at `anchor` still shadows what a light aimed at `focus` would with a
/// square map of the same height: the focus's square reach (distance · tan(fov/2) either side of
/// it across the light) lies within the map's width. Only the width counts: the map is no taller
/// than the square one, and the course runs along its width.
bool focusInsideShadowMap(glm::vec3 lightDirection, glm::vec3 anchor, glm::vec3 focus,
                          const ShadowLightFrustum& frustum);

/// The light's anchor for each focus.
class ShadowAnchor {
public:
    ShadowAnchor(const ShadowLightFrustum& frustum, float mapHeight) : frustum(frustum), mapHeight(mapHeight) {}

    /// The anchor of the stretch of the course `focus` is in (by its x; y and z stay), snapped:
    /// every focus of a stretch lies inside the map its anchor gives.
    glm::vec3 follow(glm::vec3 lightDirection, glm::vec3 focus);

private:
    /// The stretches for `lightDirection`: how far a focus may lie behind and ahead of an anchor.
    void measureReach(glm::vec3 lightDirection);

    ShadowLightFrustum frustum;
    float mapHeight;
    std::optional<glm::vec3> measuredDirection;
    float behind = 0.0f;  ///< how far behind its anchor a stretch starts
    float length = 0.0f;  ///< of a stretch, along x
};
