// The courses: course 1 is the written level; every other number seeds a field of containers of its
// own across the corridor, with the same station, fields, start and finish. However the draws fall,
// a lane at least three ship-widths wide runs from the start to the finish, and no container starts
// near the ship.
#pragma once

#include "world/Level.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class RandomGenerator;

/// The course as the station lays it out, in metres of the world. The course runs along +X.
namespace courseLayout {
constexpr float kLength = 155.0f;         ///< from the ship's start (x = 0) to the finish plane
constexpr float kHalfWidth = 10.0f;       ///< the side walls stand at z = ±10
constexpr float kFloor = -7.0f;           ///< the floor and the ceiling planes
constexpr float kCeiling = 2.0f;
constexpr float kShipWidth = 1.6f;        ///< the ship's model across, at its scale
constexpr float kContainerRadius = 1.41f; ///< half a container's diagonal, at its scale: it spins within it
constexpr float kLaneWidth = 3.0f * kShipWidth;
constexpr float kStretchLength = 10.0f;   ///< the lane is looked for stretch by stretch
constexpr float kClearance = 10.0f;       ///< no container's centre nearer the ship's start
constexpr int kFewestContainers = 23;
constexpr int kMostContainers = 40;
}  // namespace courseLayout

/// A container as a layout places it.
struct ContainerPlacement {
    glm::vec3 position{0.0f};
    glm::vec3 spin{0.0f};  ///< radians per second about each axis
};

/// Where a crossing of the station leaves the corridor open at the ship's height: across it (z)
/// from `low` to `high`, within 0.8 m of `x` along the course.
struct CrossingOpening {
    float x;
    float low;
    float high;
};
/// The crossings in the order along the course.
std::vector<CrossingOpening> crossingOpenings();

/// Lays out course `number` through `builder`: course 1 is `layOutLevel` with the generator at its
/// default seed; any other is the ship, the station and the fields as written, then the containers
/// `drawCourseContainers` gives with the generator seeded by `courseSeed(number)`.
void layOutCourse(LevelBuilder& builder, uint32_t number);

/// The containers of a course other than the first, drawn from `random`: their count, 23 + a whole
/// number below 18; then for each its place, drawn again until it starts clear (see below) and
/// keeps the lane free, and its spin, as written, within [0, 1) rad/s about each axis. A container
/// that finds no place in 1000 draws starts the whole layout again from its count.
std::vector<ContainerPlacement> drawCourseContainers(RandomGenerator& random);

/// Whether a lane at least `kLaneWidth` wide stays free of containers centred at `centres`: the
/// course from the start to the finish cut into stretches of `kStretchLength`, each with a gap
/// across the corridor that wide (through the opening of the station's crossing where one stands
/// in the stretch), free of every container that reaches into the stretch (by
/// `kContainerRadius`), and each stretch's gap sharing that width with the gap of the stretch
/// before.
bool keepsFreeLane(const std::vector<glm::vec3>& centres);
