#pragma once
#include "Mesh.h"

#include <string>

namespace assetgen {

/// Wavefront OBJ text of a mesh: one object per group, and every face corner with position,
/// texture-coordinate and normal index. Numbers are printed with a fixed format so the bytes are
/// the same on every run.
std::string objText(const Mesh& mesh, const std::string& comment);

} // namespace assetgen
