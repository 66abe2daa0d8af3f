#pragma once
// Texture painters, one per model, and the sky.
#include "Material.h"

namespace assetgen {

TextureSet paintShipTextures();
TextureSet paintContainerTextures();
TextureSet paintStationTextures();
TextureSet paintFieldTextures();

} // namespace assetgen
