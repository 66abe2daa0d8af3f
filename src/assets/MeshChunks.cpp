/*
 * Cuts an index list into spatially compact chunks and later picks the ones to draw.
 * splitIntoChunks computes a centre per triangle, lets Splitter halve the set recursively, then
 * rebuilds the index list leaf by leaf with a box for each. Leaves come out depth first, so
 * neighbours in space tend to be neighbours in the list, which helps visibleIndexRanges join them.
 * The chunks hold offsets into the reordered list and are valid only with it.
 */
#include "assets/MeshChunks.h"

#include "core/ClipVolume.h"

#include <algorithm>
#include <numeric>

namespace {

// maxTriangles must be at least 1: with 0, a single triangle would split into nothing and itself
// without end.
struct Splitter {
    std::vector<glm::vec3> centres;  ///< of each triangle
    uint32_t maxTriangles;
    std::vector<std::vector<uint32_t>> leaves;  ///< triangle numbers of each chunk

    void split(std::vector<uint32_t> triangles) {
        if (triangles.size() <= maxTriangles) {
            // nth_element leaves each half in no particular order; sorting the numbers restores
            // the original one.
            std::sort(triangles.begin(), triangles.end());
            leaves.push_back(std::move(triangles));
            return;
        }
        glm::vec3 low = centres[triangles.front()];
        glm::vec3 high = low;
        for (uint32_t triangle : triangles) {
            low = glm::min(low, centres[triangle]);
            high = glm::max(high, centres[triangle]);
        }
        const glm::vec3 size = high - low;
        // On equal sides x wins over y, and y over z.
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        // Ties broken by the triangle's number, so that the halves do not depend on the library's
        // partitioning.
        const auto before = [this, axis](uint32_t a, uint32_t b) {
            return centres[a][axis] != centres[b][axis] ? centres[a][axis] < centres[b][axis] : a < b;
        };
        // Halving by count rather than by position ends even when all centres coincide. With a
        // limit of 1024, 2500 triangles become two sets of 1250, then four chunks of 625.
        const auto middle = triangles.begin() + static_cast<std::ptrdiff_t>(triangles.size() / 2);
        std::nth_element(triangles.begin(), middle, triangles.end(), before);
        split(std::vector<uint32_t>(triangles.begin(), middle));
        split(std::vector<uint32_t>(middle, triangles.end()));
    }
};

MeshChunk chunkOf(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices, uint32_t first,
                  uint32_t count) {
    MeshChunk chunk;
    chunk.firstIndex = first;
    chunk.indexCount = count;
    if (count > 0) {
        // The box starts at a real corner, as starting from the default zeros would stretch it to
        // the origin. An empty run keeps the zeros.
        chunk.boundsMin = chunk.boundsMax = positions[indices[first]];
    }
    for (uint32_t i = first; i < first + count; ++i) {
        chunk.boundsMin = glm::min(chunk.boundsMin, positions[indices[i]]);
        chunk.boundsMax = glm::max(chunk.boundsMax, positions[indices[i]]);
    }
    return chunk;
}

}  // namespace

std::vector<MeshChunk> splitIntoChunks(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices,
                                       uint32_t maxTriangles) {
    const auto count = static_cast<uint32_t>(indices.size());
    if (count % 3 != 0 || count / 3 <= std::max(1u, maxTriangles)) {
        return {chunkOf(positions, indices, 0, count)};
    }
    Splitter splitter{{}, std::max(1u, maxTriangles), {}};
    splitter.centres.reserve(count / 3);
    for (uint32_t i = 0; i < count; i += 3) {
        // One centre is added per triangle in list order, so a triangle's number indexes centres
        // and, times 3, its first corner.
        splitter.centres.push_back((positions[indices[i]] + positions[indices[i + 1]] + positions[indices[i + 2]]) /
                                   3.0f);
    }
    std::vector<uint32_t> triangles(count / 3);
    std::iota(triangles.begin(), triangles.end(), 0u);
    splitter.split(std::move(triangles));

    std::vector<uint32_t> reordered;
    reordered.reserve(count);
    std::vector<MeshChunk> chunks;
    for (const std::vector<uint32_t>& leaf : splitter.leaves) {
        const auto first = static_cast<uint32_t>(reordered.size());
        for (uint32_t triangle : leaf) {
            // Copies from the old list, which therefore has to stay intact until the last leaf is
            // done.
            reordered.insert(reordered.end(), indices.begin() + 3 * triangle, indices.begin() + 3 * triangle + 3);
        }
        chunks.push_back(chunkOf(positions, reordered, first, static_cast<uint32_t>(reordered.size()) - first));
    }
    indices = std::move(reordered);
    return chunks;
}

std::vector<IndexRange> visibleIndexRanges(const std::vector<MeshChunk>& chunks, const glm::mat4& modelToClip) {
    std::vector<IndexRange> ranges;
    for (const MeshChunk& chunk : chunks) {
        if (chunk.indexCount == 0 || boxOutsideClipVolume(modelToClip, chunk.boundsMin, chunk.boundsMax)) {
            continue;
        }
        // Joins only when no skipped chunk lies between. Three chunks of 300 indices give one
        // range of 900, or {0, 300} and {600, 300} when the middle one is outside.
        if (!ranges.empty() && ranges.back().firstIndex + ranges.back().indexCount == chunk.firstIndex) {
            ranges.back().indexCount += chunk.indexCount;
        } else {
            ranges.push_back({chunk.firstIndex, chunk.indexCount});
        }
    }
    return ranges;
}
