#pragma once
// Diagnostic renders of the generated meshes (software rasteriser, no GPU): orthographic and
// perspective views, shaded with the model's own albedo and emission or by normal direction.
#include "Material.h"
#include "Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct PreviewView {
  std::string title;
  glm::vec3 right, up;   // screen axes in model space (the view looks along cross(up, right))
  bool perspective = false;
  glm::vec3 eye{0};      // perspective only
  float fovY = 1.2f;     // perspective only, radians
  bool normals = false;  // colour by normal instead of texture
  int width = 480, height = 480;
};

struct PreviewLine {
  glm::vec3 a, b;
};

/// Renders the views side by side into one PNG. `textures` may be null (grey shading);
/// `lightDirection` is the direction light travels, in the model's frame; `lines` are drawn on
/// top in the orthographic views (e.g. the corridor's outline).
bool writeMeshPreview(const std::string& path, const Mesh& mesh, const TextureSet* textures, const glm::vec3& lightDirection,
                      const std::vector<PreviewView>& views, const std::vector<PreviewLine>& lines = {});

/// Renders one view alone (its title not drawn) as RGBA bytes, row by row from the top: alpha 255
/// where the mesh covers the pixel, 0 (black) elsewhere.
std::vector<uint8_t> renderMeshRgba(const Mesh& mesh, const TextureSet* textures, const glm::vec3& lightDirection,
                                    const PreviewView& view);

} // namespace assetgen
