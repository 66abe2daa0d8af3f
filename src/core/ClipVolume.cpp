/*
 * Tests a box against the clip volume by transforming its corners and intersecting the sets of
 * planes they lie beyond.
 */
#include "core/ClipVolume.h"

bool boxOutsideClipVolume(const glm::mat4& toClip, glm::vec3 boundsMin, glm::vec3 boundsMax) {
    // One bit per plane that a corner lies beyond: -x, +x, -y, +y, near, far.
    unsigned beyondAll = 0x3f;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick max or min per axis: 5 (binary 101) takes max x, min y, max z.
        const glm::vec4 point(corner & 1 ? boundsMax.x : boundsMin.x, corner & 2 ? boundsMax.y : boundsMin.y,
                              corner & 4 ? boundsMax.z : boundsMin.z, 1.0f);
        const glm::vec4 clip = toClip * point;
        unsigned beyond = 0;
        beyond |= clip.x < -clip.w ? 0x01u : 0u;
        beyond |= clip.x > clip.w ? 0x02u : 0u;
        beyond |= clip.y < -clip.w ? 0x04u : 0u;
        beyond |= clip.y > clip.w ? 0x08u : 0u;
        beyond |= clip.z < -clip.w ? 0x10u : 0u;
        beyond |= clip.z > clip.w ? 0x20u : 0u;
        // Only planes that every corner so far lies beyond survive.
        beyondAll &= beyond;
        if (beyondAll == 0) {
            return false;
        }
    }
    return true;
}
