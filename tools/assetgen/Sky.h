#pragma once
// The environment: one function of the 3-D direction (world frame, +Y up), sampled per texel of
// each cube face, so the six faces meet without seams.
#include "Image.h"

#include <array>
#include <string>

namespace assetgen {

/// Direction towards the sun: the opposite of the scene light's direction (0.1, -1, -1).
glm::vec3 sunDirection();
/// Linear sky colour seen along the unit direction `d`.
glm::vec3 skyColour(const glm::vec3& d);

/// Vulkan's cube layer order and the file names of the faces.
constexpr std::array<const char*, 6> kCubeFaceNames = {"px", "nx", "py", "ny", "pz", "nz"};
/// Direction through face `face` (layer order +X, -X, +Y, -Y, +Z, -Z) at face coordinates s, t in
/// [0, 1], t running down the image.
glm::vec3 cubeFaceDirection(int face, float s, float t);
/// Renders one face of `size` x `size` texels.
Image renderSkyFace(int face, int size);

} // namespace assetgen
