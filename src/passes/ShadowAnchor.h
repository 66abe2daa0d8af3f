// Where the shadow light looks. The light no longer follows the camera's focus frame by frame: it
// stays anchored while the focus flies through the middle of a map wider than the camera needs, so
// the station's depth can be kept and copied in, and it moves on, by whole texels, only when the
// focus is about to leave that middle.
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
/// it across the light) lies within the map's width at the focus's depth. Only the width counts:
/// the map is no taller than the square one, and the course runs along its width.
bool focusInsideShadowMap(glm::vec3 lightDirection, glm::vec3 anchor, glm::vec3 focus,
                          const ShadowLightFrustum& frustum);

/// The light's anchor over the frames.
class ShadowAnchor {
public:
    ShadowAnchor(const ShadowLightFrustum& frustum, float mapHeight) : frustum(frustum), mapHeight(mapHeight) {}

    /// This frame's anchor: the last one while `focus` stays inside its map, else `focus` snapped.
    /// A new light direction anchors anew.
    glm::vec3 follow(glm::vec3 lightDirection, glm::vec3 focus);

private:
    ShadowLightFrustum frustum;
    float mapHeight;
    std::optional<glm::vec3> anchor;
    glm::vec3 anchoredDirection{0.0f};
};
