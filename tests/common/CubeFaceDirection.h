// Vulkan's cube-map addressing, written out independently of the game's code: the direction
// through a point of a face, layers +X, −X, +Y, −Y, +Z, −Z, face coordinates s and t in [0, 1]
// with t running down the face image.
#pragma once

#include <glm/glm.hpp>

namespace vorn::test {

inline glm::vec3 cubeFaceDirection(int face, float s, float t) {
    const float sc = 2.0f * s - 1.0f;
    const float tc = 2.0f * t - 1.0f;
    switch (face) {
        case 0:
            return glm::normalize(glm::vec3(1.0f, -tc, -sc));
        case 1:
            return glm::normalize(glm::vec3(-1.0f, -tc, sc));
        case 2:
            return glm::normalize(glm::vec3(sc, 1.0f, tc));
        case 3:
            return glm::normalize(glm::vec3(sc, -1.0f, -tc));
        case 4:
            return glm::normalize(glm::vec3(sc, -tc, 1.0f));
        default:
            return glm::normalize(glm::vec3(-sc, -tc, -1.0f));
    }
}

inline const char* cubeFaceName(int face) {
    static const char* const names[] = {"PositiveX", "NegativeX", "PositiveY", "NegativeY", "PositiveZ", "NegativeZ"};
    return names[face];
}

}  // namespace vorn::test
