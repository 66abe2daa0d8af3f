#pragma once
// The six maps of a model's texture set and the machinery that paints them from per-cell
// material functions.
//
// Storage convention: the game samples all six maps with sRGB decoding. Every map is therefore
// held here as the linear value the shaders should read and encoded with the sRGB curve when it
// is written, so that after the GPU's decode:
//   albedo, emission  the linear colour;
//   normal            n * 0.5 + 0.5 per component (tangent space: x along +u, y along +v of the
//                     OBJ texture coordinates, that is towards the image's top, z out of the
//                     surface), to be expanded with * 2 - 1;
//   metallic, roughness, ambient occlusion
//                     the plain linear factor in [0, 1] (same value in R, G and B).
#include "Atlas.h"
#include "Image.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

/// What a material function returns for one point of its cell.
struct Surface {
  glm::vec3 albedo{0.5f}; // linear colour
  float alpha = 1.0f;
  float height = 0.0f;    // relief, turned into the normal map
  float metallic = 0.0f;
  float roughness = 0.5f;
  float ao = 1.0f;
  glm::vec3 emit{0.0f};   // linear emitted colour
};

/// Material function over local cell coordinates s (right) and t (up), both 0..1.
using Painter = std::function<Surface(float s, float t)>;

struct PaintCell {
  AtlasCell cell;
  Painter painter;
};

struct TextureSet {
  std::string name;   // folder below textures/
  std::string prefix; // file name prefix
  Image albedo, normal, metallic, roughness, ao, emit;
  bool albedoHasAlpha = false;
};

struct PaintOptions {
  float bumpStrength = 4.0f; // slope per unit of height change across one texel
  float cavityStrength = 3.0f; // how much local hollows darken the ambient occlusion
};

/// Paints a texture set of `width` x `height` texels: each texel is given to the first cell
/// that contains it (or to `background`), heights are turned into normals within each cell, and
/// albedo is kept within the plausible range of 30..240 in 8-bit sRGB.
TextureSet paintSet(const std::string& name, const std::string& prefix, int width, int height,
                    const std::vector<PaintCell>& cells, const Painter& background, const PaintOptions& options);

} // namespace assetgen
