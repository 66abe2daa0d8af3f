#include "core/RandomGenerator.h"

float RandomGenerator::uniform(float lower, float upper) {
    // One 32-bit output per value, scaled in single precision; this exact formula reproduces
    // the level layout, so it is spelled out instead of relying on a library distribution.
    const float unit = static_cast<float>(generator()) / 4294967296.0f;
    return unit * (upper - lower) + lower;
}

glm::vec3 RandomGenerator::randomVec3(const glm::vec3& lower, const glm::vec3& upper) {
    const float x = uniform(lower.x, upper.x);
    const float y = uniform(lower.y, upper.y);
    const float z = uniform(lower.z, upper.z);
    return {x, y, z};
}

uint32_t RandomGenerator::below(uint32_t count) {
    return static_cast<uint32_t>((static_cast<uint64_t>(generator()) * count) >> 32);
}
