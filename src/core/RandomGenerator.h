// The one random source of the level: a Mersenne Twister with its default seed, never reseeded,
// so every run lays out the same level.
#pragma once

#include <glm/vec3.hpp>

#include <random>

class RandomGenerator {
public:
    /// x, y and z drawn in that order, each uniform in [lower, upper) of its component.
    glm::vec3 randomVec3(const glm::vec3& lower, const glm::vec3& upper);

private:
    float uniform(float lower, float upper);

    std::mt19937 generator;  // default seed 5489
};
