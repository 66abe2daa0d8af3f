// Which boxes a pass can skip: a box whose corners all lie beyond one side of the clip volume
// draws no pixel in that pass.
#pragma once

#include <glm/glm.hpp>

/// The matrices from world space to clip space of the passes that draw entities this frame.
struct PassViews {
    glm::mat4 camera{1.0f};  ///< the main, depth and emission passes
    glm::mat4 light{1.0f};   ///< the shadow map
};

/// Whether the box from `boundsMin` to `boundsMax` (in the space that `toClip` maps to clip
/// space) lies wholly outside the clip volume: all eight corners beyond the same one of its six
/// planes. Conservative: it may keep a box that is outside, never drops one that is not. The near
/// plane is taken as z = -w, which holds for a depth range of 0..1 as well as -1..1.
bool boxOutsideClipVolume(const glm::mat4& toClip, glm::vec3 boundsMin, glm::vec3 boundsMax);
