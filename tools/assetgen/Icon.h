#pragma once
// The installed game's icon: the ship in a three-quarter view on a transparent background.
#include "Material.h"
#include "Mesh.h"

#include <string>

namespace assetgen {

/// Writes the icon as a `size` x `size` PNG with an alpha channel. The ship is drawn at four times
/// the size and each 4 x 4 block averaged in linear light, so its edges are smooth at every size.
bool writeIcon(const std::string& path, const Mesh& ship, const TextureSet& textures, int size);

} // namespace assetgen
