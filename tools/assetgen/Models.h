#pragma once
// The generated models, each in the units and frame the game places them with.
#include "Mesh.h"

namespace assetgen {

/// Ship about 10 long with the nose along +X, wings along Z (8 across), about 2 high; smooth
/// hull for PN-triangle tessellation. Drawn at scale 0.2.
Mesh buildShip();
/// Cargo container 6 x 2.6 x 2.6 about the origin with bevelled edges. Drawn at scale 0.4.
Mesh buildContainer();
/// "The city": modules around the flyable corridor x -10..10, y -2..7, z -72..85, with crossing
/// rings and beams in groups named "crossing_*".
Mesh buildStation();
/// Unit quad in the XZ plane facing +Y.
Mesh buildField();
/// Cube from -1 to 1 (outward faces) for the sky box.
Mesh buildCube();

/// The corridor of the station's own frame, kept free of everything but the crossings.
struct CorridorBox {
  static constexpr float kMinX = -10, kMaxX = 10, kMinY = -2, kMaxY = 7, kMinZ = -72, kMaxZ = 85;
};

} // namespace assetgen
