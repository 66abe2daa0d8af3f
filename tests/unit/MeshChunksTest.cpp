/*
 * Checks how a mesh's triangle list is cut into boxed chunks, and how the chunks in view become
 * ranges of indices to draw. The split works on the caller's index list, so the tests copy the
 * list first and compare it afterwards. Each chunk gives a stretch of that list and the box around
 * its corners. The range tests write their chunks by hand, so a fault in the split can't disturb
 * them.
 */
#include "GeneratedModels.h"
#include "assets/MeshChunks.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<uint32_t, 3>;

// Both first and count are in indices, not triangles. One or two left over at the end are ignored:
// a count of 8 from 0 gives the triangles at 0 and 3, and stops at 6 because 6 + 2 is not below 8.
std::vector<Triangle> trianglesOf(const std::vector<uint32_t>& indices, uint32_t first, uint32_t count) {
    std::vector<Triangle> triangles;
    for (uint32_t i = first; i + 2 < first + count; i += 3) {
        triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
    }
    return triangles;
}

/// A strip of `quads` unit quads along x, two triangles each, every triangle with corners of its own.
GeometryData quadStrip(uint32_t quads) {
    GeometryData strip;
    for (uint32_t q = 0; q < quads; ++q) {
        const auto x = static_cast<float>(q);
        // Taken before the insert, so it is the index of this quad's first corner. The second quad
        // has base 4 and the triangles 4 5 6 and 4 6 7.
        const auto base = static_cast<uint32_t>(strip.positions.size());
        strip.positions.insert(strip.positions.end(),
                               {{x, 0.0f, 0.0f}, {x + 1.0f, 0.0f, 0.0f}, {x + 1.0f, 1.0f, 0.0f}, {x, 1.0f, 0.0f}});
        strip.indices.insert(strip.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return strip;
}

// The split must keep every triangle (with its corners in order), place each chunk's triangles
// together in their original order, and box them; checked on the station, the mesh it is for.
TEST(MeshChunks, TheStationIsSplitIntoBoxedChunksThatKeepEveryTriangle) {
    GeometryData station = generatedModelGeometry("space_station_modules");
    const std::vector<uint32_t> original = station.indices;
    // Keys compare corner by corner, so a triangle whose corners were rotated or flipped counts as
    // a different one and is not found.
    std::map<Triangle, uint32_t> originalPosition;
    const std::vector<Triangle> originalTriangles = trianglesOf(original, 0, static_cast<uint32_t>(original.size()));
    for (uint32_t t = 0; t < originalTriangles.size(); ++t) {
        // A repeated triangle is not added again, which leaves the map smaller than the list and
        // trips the assertion below.
        originalPosition.emplace(originalTriangles[t], t);
    }
    ASSERT_EQ(originalPosition.size(), originalTriangles.size()) << "the check below needs unique triangles";

    const std::vector<MeshChunk> chunks = splitIntoChunks(station.positions, station.indices, 1024);

    ASSERT_EQ(station.indices.size(), original.size());
    // The limit of 1024 is in triangles, hence the division by 3. Rounding down keeps this a lower
    // bound: 2500 triangles need three chunks, and the check asks for at least two.
    EXPECT_GE(chunks.size(), original.size() / 3 / 1024);
    // Where the next chunk has to start. Together with the comparison to the list's size after the
    // loop, this rules out gaps, overlaps and a missing tail.
    uint32_t next = 0;
    for (const MeshChunk& chunk : chunks) {
        EXPECT_EQ(chunk.firstIndex, next) << "chunks cover the list in order";
        EXPECT_EQ(chunk.indexCount % 3, 0u);
        EXPECT_LE(chunk.indexCount / 3, 1024u);
        next = chunk.firstIndex + chunk.indexCount;
        // Starts again for each chunk, since order is kept only within one. It is signed so that
        // -1 lies below the mesh's first triangle, number 0.
        int previous = -1;
        for (const Triangle& triangle : trianglesOf(station.indices, chunk.firstIndex, chunk.indexCount)) {
            const auto found = originalPosition.find(triangle);
            // Must stop the test here, because the iterator is dereferenced next.
            ASSERT_NE(found, originalPosition.end()) << "a triangle that the mesh did not have";
            EXPECT_GT(static_cast<int>(found->second), previous) << "out of its original order";
            previous = static_cast<int>(found->second);
            for (uint32_t corner : triangle) {
                const glm::vec3 p = station.positions[corner];
                // The comparisons include equality, as the outermost corners lie on the box
                // itself.
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, chunk.boundsMin)) &&
                            glm::all(glm::lessThanEqual(p, chunk.boundsMax)))
                    << "a corner outside its chunk's box";
            }
        }
    }
    EXPECT_EQ(next, original.size());
    std::vector<Triangle> after = trianglesOf(station.indices, 0, static_cast<uint32_t>(station.indices.size()));
    std::vector<Triangle> before = originalTriangles;
    // Sorting removes the order the split chose, so the lists match only if each triangle occurs
    // as often as before. The loop alone would accept one triangle in two chunks and another lost.
    std::sort(after.begin(), after.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before);
}

TEST(MeshChunks, NeighbouringTrianglesShareAChunk) {
    GeometryData strip = quadStrip(64);  // 128 triangles, 64 m long
    const std::vector<MeshChunk> chunks = splitIntoChunks(strip.positions, strip.indices, 16);
    // 128 triangles at no more than 16 each need at least eight chunks, so exactly eight means
    // that all are full, with 16 * 3 = 48 indices.
    ASSERT_EQ(chunks.size(), 8u);
    for (const MeshChunk& chunk : chunks) {
        EXPECT_EQ(chunk.indexCount, 48u);
        // Halving along the strip gives chunks 8 quads long.
        EXPECT_FLOAT_EQ(chunk.boundsMax.x - chunk.boundsMin.x, 8.0f);
    }
}

struct UnsplitCase {
    std::string name;
    uint32_t quads;
    size_t droppedIndices;  ///< taken off the end, leaving a list that is not whole triangles
};

class MeshChunksUnsplit : public testing::TestWithParam<UnsplitCase> {};

TEST_P(MeshChunksUnsplit, TheListStaysAsItIsInOneChunk) {
    GeometryData strip = quadStrip(GetParam().quads);
    // 64 quads give 384 indices; without the last two, 382 remain, which is 127 triangles and one
    // index over. The other case keeps all 48 indices, exactly the 16 triangles a chunk may hold.
    strip.indices.resize(strip.indices.size() - GetParam().droppedIndices);
    const std::vector<uint32_t> original = strip.indices;
    const std::vector<MeshChunk> chunks = splitIntoChunks(strip.positions, strip.indices, 16);
    EXPECT_EQ(strip.indices, original);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].firstIndex, 0u);
    EXPECT_EQ(chunks[0].indexCount, original.size());
    EXPECT_EQ(chunks[0].boundsMin, glm::vec3(0.0f));
    // Only y is compared, because the strip's length in x differs between the cases.
    EXPECT_EQ(chunks[0].boundsMax.y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Lists, MeshChunksUnsplit,
                         testing::Values(UnsplitCase{"NoMoreTrianglesThanAChunkHolds", 8, 0},
                                         UnsplitCase{"NotWholeTriangles", 64, 2}),
                         [](const testing::TestParamInfo<UnsplitCase>& info) { return info.param.name; });

// No triangles still give one chunk, with a count of zero, and not an empty result.
TEST(MeshChunks, AnEmptyListIsOneEmptyChunk) {
    std::vector<uint32_t> indices;
    const std::vector<MeshChunk> chunks = splitIntoChunks({}, indices, 16);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].indexCount, 0u);
}

// Chunks one metre wide at x = 0, 2, 4, ... 14 (each [x, x + 1]); the view is an orthographic
// box over x in [lowX, highX], so which chunks it sees follows from the numbers alone.
struct RangesCase {
    std::string name;
    float lowX;
    float highX;
    // Each range is a first index and a count, not a first and an end.
    std::vector<IndexRange> expected;
};

class VisibleIndexRanges : public testing::TestWithParam<RangesCase> {};

TEST_P(VisibleIndexRanges, NeighbouringChunksInViewAreOneRange) {
    std::vector<MeshChunk> chunks;
    for (uint32_t c = 0; c < 8; ++c) {
        const auto x = static_cast<float>(2 * c);
        // Chunk c owns the 30 indices from c * 30, so neighbours join without a gap. In y and z
        // the boxes lie well inside the view, which leaves x alone to decide.
        chunks.push_back({c * 30, 30, {x, -0.5f, -0.5f}, {x + 1.0f, 0.5f, 0.5f}});
    }
    const glm::mat4 view = glm::ortho(GetParam().lowX, GetParam().highX, -1.0f, 1.0f, -1.0f, 1.0f);
    EXPECT_EQ(visibleIndexRanges(chunks, view), GetParam().expected);
}

// A chunk partly in view counts whole. From 5.5 to 10.5 the view meets the chunks at 6, 8 and 10,
// the last only by half, which gives 90 indices from 3 * 30 = 90.
INSTANTIATE_TEST_SUITE_P(
    Views, VisibleIndexRanges,
    testing::Values(RangesCase{"AllInView", -1.0f, 20.0f, {{0, 240}}},
                    RangesCase{"TheFirstThree", -1.0f, 4.5f, {{0, 90}}},
                    RangesCase{"TheMiddleOnes", 5.5f, 10.5f, {{90, 90}}},
                    RangesCase{"NoneBetweenTwoChunks", 1.25f, 1.75f, {}},
                    RangesCase{"NoneBeyondTheLast", 16.0f, 30.0f, {}}),
    [](const testing::TestParamInfo<RangesCase>& info) { return info.param.name; });

TEST(VisibleIndexRanges, ChunksOutOfViewBetweenVisibleOnesSplitTheRange) {
    // The list's second chunk lies out of view, between two in view.
    const std::vector<MeshChunk> chunks = {{0, 3, {0, 0, 0}, {1, 0, 0}},
                                           {3, 6, {20, 0, 0}, {21, 0, 0}},
                                           {9, 3, {0.5f, 0, 0}, {0.75f, 0, 0}}};
    const glm::mat4 view = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    // The outer two chunks overlap in space but not in the list: the first ends at index 3 and the
    // last starts at 9. One joined range would also draw the six hidden indices between them.
    EXPECT_EQ(visibleIndexRanges(chunks, view), (std::vector<IndexRange>{{0, 3}, {9, 3}}));
}

}  // namespace
