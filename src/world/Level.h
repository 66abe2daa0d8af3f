// The fixed level: the ship, the station course, two force fields and 23 obstacle containers.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Engine;
class RandomGenerator;

/// What the layout asks for, in order. The game spawns entities into its scene.
class LevelBuilder {
public:
    virtual ~LevelBuilder() = default;
    virtual void spawnShip() = 0;
    virtual void spawnStation() = 0;
    virtual void spawnField(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) = 0;
    /// The first container loads the model and textures; every later one shares the first's.
    /// `spin` is its angular velocity in radians per second.
    virtual void spawnContainer(const glm::vec3& position, const glm::vec3& spin) = 0;
};

/// Lays out the level through `builder`, drawing from `random` in this order: the first
/// container's spin, then for each later container its offset and its spin.
void layOutLevel(LevelBuilder& builder, RandomGenerator& random);

/// Lays out the level into the engine's scene. The first layout keeps the graphics it loaded in the
/// engine's level graphics; every later one reuses them.
void layOutLevel(Engine& engine);
