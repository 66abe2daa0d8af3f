/*
 * Joins names into asset paths without checking that the files exist; createSharedGraphics picks
 * the maps by their position in the array.
 */
#include "entities/EntityAssets.h"

std::string modelPathOf(const std::string& model) { return "assets/models/" + model + ".obj"; }

TexturePaths texturePathsOf(const std::string& folder, const std::string& prefix) {
    const std::string base = "assets/textures/" + folder + "/" + prefix;
    return {base + "_albedo.dds", base + "_normal.dds", base + "_metallic.dds",
            base + "_roughness.dds", base + "_ao.dds", base + "_emit.dds"};
}
