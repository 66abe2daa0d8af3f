#define GLM_ENABLE_EXPERIMENTAL
#include "assets/ObjLoader.h"

#include "Utils.h"

#include <glm/gtx/hash.hpp>
#include <tiny_obj_loader.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

const char* const kUnit = "ObjLoader";

// The library drops a four-cornered face whose position index is out of range and says so only
// in its warnings; such a file is as broken as a triangle with that index.
const char* const kDroppedFaceWarning = "Face with invalid vertex index found.";

/// One distinct corner; equal only when all eight floats are exactly equal.
struct VertexKey {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 texCoord;

    bool operator==(const VertexKey& other) const {
        return position == other.position && normal == other.normal && texCoord == other.texCoord;
    }
};

struct VertexKeyHash {
    size_t operator()(const VertexKey& key) const {
        const size_t position = std::hash<glm::vec3>()(key.position);
        const size_t normal = std::hash<glm::vec3>()(key.normal);
        const size_t texCoord = std::hash<glm::vec2>()(key.texCoord);
        return ((position ^ (normal << 1)) >> 1) ^ (texCoord << 1);
    }
};

[[noreturn]] void reject(const std::string& fileName, const std::string& fault, int line) {
    vornReportFatalError("OBJ file '" + fileName + "': " + fault, kUnit, line);
}

bool inRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

std::string undefined(const char* kind, size_t defined) {
    return std::string("refers to a ") + kind + " that the file does not define (it defines " +
           std::to_string(defined) + ")";
}

/// What is wrong with one corner, or an empty text. The library marks a missing normal or
/// texture-coordinate index with -1 and does not bound-check any index of a triangle.
std::string cornerFault(const tinyobj::index_t& corner, const tinyobj::attrib_t& attrib) {
    const size_t positions = attrib.vertices.size() / 3;
    const size_t texCoords = attrib.texcoords.size() / 2;
    const size_t normals = attrib.normals.size() / 3;
    if (!inRange(corner.vertex_index, positions)) {
        return undefined("position", positions);
    }
    if (corner.texcoord_index == -1) {
        return "has a corner without a texture-coordinate index";
    }
    if (!inRange(corner.texcoord_index, texCoords)) {
        return undefined("texture coordinate", texCoords);
    }
    if (corner.normal_index == -1) {
        return "has a corner without a normal index";
    }
    if (!inRange(corner.normal_index, normals)) {
        return undefined("normal", normals);
    }
    return {};
}

std::string shapeLabel(const tinyobj::shape_t& shape, size_t shapeNumber) {
    return shape.name.empty() ? "shape #" + std::to_string(shapeNumber) : "shape '" + shape.name + "'";
}

/// All shapes into one de-duplicated triangle list, every index checked before it is read.
GeometryData toGeometry(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
                        const std::string& fileName) {
    GeometryData geometry;
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> indexOfVertex;
    for (size_t s = 0; s < shapes.size(); ++s) {
        const std::vector<tinyobj::index_t>& corners = shapes[s].mesh.indices;
        for (size_t i = 0; i < corners.size(); ++i) {
            const tinyobj::index_t& corner = corners[i];
            const std::string fault = cornerFault(corner, attrib);
            if (!fault.empty()) {
                reject(fileName,
                       "triangle " + std::to_string(i / 3 + 1) + " of " + shapeLabel(shapes[s], s + 1) + " " + fault,
                       __LINE__);
            }
            const size_t v = static_cast<size_t>(corner.vertex_index);
            const size_t n = static_cast<size_t>(corner.normal_index);
            const size_t t = static_cast<size_t>(corner.texcoord_index);
            const VertexKey key{
                {attrib.vertices[3 * v], attrib.vertices[3 * v + 1], attrib.vertices[3 * v + 2]},
                {attrib.normals[3 * n], attrib.normals[3 * n + 1], attrib.normals[3 * n + 2]},
                // Flipped so that the image's first row is at the top.
                {attrib.texcoords[2 * t], 1.0f - attrib.texcoords[2 * t + 1]},
            };
            const auto found = indexOfVertex.try_emplace(key, static_cast<uint32_t>(geometry.positions.size()));
            if (found.second) {
                geometry.positions.push_back(key.position);
                geometry.normals.push_back(key.normal);
                geometry.texCoords.push_back(key.texCoord);
            }
            geometry.indices.push_back(found.first->second);
        }
    }
    return geometry;
}

/// The library's error text on one line.
std::string oneLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string joined;
    while (std::getline(lines, line)) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty()) {
            joined += (joined.empty() ? "" : "; ") + line;
        }
    }
    return joined.empty() ? "the OBJ library could not read it" : joined;
}

GeometryData finishLoad(bool loaded, const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
                        const std::string& warning, const std::string& error, const std::string& fileName) {
    if (!loaded) {
        reject(fileName, oneLine(error), __LINE__);
    }
    if (warning.find(kDroppedFaceWarning) != std::string::npos) {
        reject(fileName, "a four-cornered face refers to a position that the file does not define", __LINE__);
    }
    return toGeometry(attrib, shapes, fileName);
}

/// True when the file is not empty and its last byte is not a line end.
bool endsInsideALine(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() <= 0) {
        return false;
    }
    file.seekg(-1, std::ios::end);
    char last = '\n';
    file.get(last);
    return last != '\n';
}

}  // namespace

GeometryData loadObjModel(const std::string& path) {
    std::cout << "TINYOBJ: Loading model from " << path << std::endl;
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, path.c_str(), nullptr, true);
    if (loaded && endsInsideALine(path)) {
        // The library reads a cut-off file without complaint: whatever lines made it in form a model.
        reject(path, "ends inside a line, so the file is cut off", __LINE__);
    }
    GeometryData geometry = finishLoad(loaded, attrib, shapes, warning, error, path);
    if (geometry.indices.empty()) {
        // A model file stands for something to draw and collide with.
        reject(path, "defines no triangles", __LINE__);
    }
    return geometry;
}

GeometryData parseObjModel(std::istream& text, const std::string& fileName) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &text, nullptr, true);
    return finishLoad(loaded, attrib, shapes, warning, error, fileName);
}
