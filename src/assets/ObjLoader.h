// Wavefront OBJ models as GeometryData: triangulated, one vertex per distinct corner, V flipped
// so that the image's first row is at the top.
#pragma once

#include "assets/VulkanGeometry.h"

#include <istream>
#include <string>

/// Prints "TINYOBJ: Loading model from <path>" and reads the model. A file that cannot be read,
/// whose faces lack or misuse an index, that ends inside a line (cut off) or that defines no
/// triangle is a fatal error naming the file.
GeometryData loadObjModel(const std::string& path);

/// The same conversion for OBJ text already in memory; `fileName` only names it in error messages.
/// Material libraries are not opened. Prints nothing unless the text is rejected.
GeometryData parseObjModel(std::istream& text, const std::string& fileName);
