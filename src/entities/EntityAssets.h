// The asset set of each entity kind: a model file and six texture maps in one folder.
#pragma once

#include "entities/EntitySharedGraphics.h"

#include <string>

/// "assets/models/<model>.obj".
std::string modelPathOf(const std::string& model);
/// "assets/textures/<folder>/<prefix>" + "_albedo.dds", "_normal.dds", "_metallic.dds",
/// "_roughness.dds", "_ao.dds", "_emit.dds".
TexturePaths texturePathsOf(const std::string& folder, const std::string& prefix);
