// The random source of the level: a Mersenne Twister with its default seed for the written
// course, or the seed of another course's number, and never reseeded while a layout draws, so
// every run lays out the same course.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <random>

class RandomGenerator {
public:
    /// The default seed, 5489: the written layout's.
    RandomGenerator() = default;
    explicit RandomGenerator(uint32_t seed) : generator(seed) {}

    /// x, y and z drawn in that order, each uniform in [lower, upper) of its component.
    glm::vec3 randomVec3(const glm::vec3& lower, const glm::vec3& upper);
    /// A whole number from 0 to `count` − 1 (`count` at least 1) from one output u: u × count ÷ 2^32,
    /// cut. In whole numbers, as a float scaled by `count` can round up to `count` itself.
    uint32_t below(uint32_t count);

private:
    float uniform(float lower, float upper);

    std::mt19937 generator;  // default seed 5489
};
