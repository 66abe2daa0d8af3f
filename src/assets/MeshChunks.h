// Large meshes split into chunks of neighbouring triangles, each with its bounding box, so that a
// draw can skip the chunks that lie wholly outside its view. The station is one mesh of some
// 29,000 triangles of which the camera sees about half and the shadow map less; on a software
// rasteriser every triangle sent costs vertex shading and binning in each of four passes.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

/// A run of whole triangles in a mesh's index list and the box around their corners.
struct MeshChunk {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

/// Triangles per chunk at most: the station makes 32 chunks a few metres long, a few draws per
/// pass; the small models stay one chunk.
constexpr uint32_t kTrianglesPerChunk = 1024;

/// Reorders the triangles of `indices` (each keeps its three corners in order) so that every
/// chunk's triangles are contiguous, and returns the chunks, which cover the list in order. The
/// chunks halve the triangles' centres along the longest side of their box until each holds at
/// most `maxTriangles`; within a chunk the triangles keep their original order. A list that is
/// not whole triangles, or has no more than `maxTriangles`, is left as it is: one chunk.
/// Every index must point into `positions`.
std::vector<MeshChunk> splitIntoChunks(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices,
                                       uint32_t maxTriangles = kTrianglesPerChunk);

/// A run of indices to draw.
struct IndexRange {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool operator==(const IndexRange& other) const {
        return firstIndex == other.firstIndex && indexCount == other.indexCount;
    }
};

/// The chunks that are not wholly outside the clip volume of `modelToClip` (the chunks' space to
/// clip space), neighbouring ones joined into one range, in the order of the index list.
std::vector<IndexRange> visibleIndexRanges(const std::vector<MeshChunk>& chunks, const glm::mat4& modelToClip);
