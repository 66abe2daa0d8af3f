// The written level, course 1: the ship, the station course, two force fields and 23 obstacle
// containers.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class RandomGenerator;

/// What the layout asks for, in order. The simulation makes bodies of it; the game spawns the
/// entities that draw them.
class LevelBuilder {
public:
    virtual ~LevelBuilder() = default;
    virtual void spawnShip() = 0;
    virtual void spawnStation() = 0;
    virtual void spawnField(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) = 0;
    /// `spin` is its angular velocity in radians per second.
    virtual void spawnContainer(const glm::vec3& position, const glm::vec3& spin) = 0;
};

/// The parts every course shares, in the written order: the ship, the station and the two fields.
void layOutShipStationAndFields(LevelBuilder& builder);

/// Lays out the level through `builder`, drawing from `random` in this order: the first
/// container's spin, then for each later container its offset and its spin.
void layOutLevel(LevelBuilder& builder, RandomGenerator& random);
