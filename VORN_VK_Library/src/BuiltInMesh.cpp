// A sphere made of 32 bicubic-style patches (4 bands x 8 segments), each a 4 x 4 grid of points in
// row order. It is drawn in clip space, so it sits inside the unit cube: centred half-way into the
// depth range once rotated half a turn about y.
#include "BuiltInMesh.h"

#include "MemoryTypes.h"

#include <array>
#include <cmath>
#include <cstring>

namespace vorn::internal {

namespace {

constexpr uint32_t kPatchCount = 32;
constexpr uint32_t kPatchSide = 4;
constexpr uint32_t kVerticesPerPatch = kPatchSide * kPatchSide;
constexpr uint32_t kVertexCount = kPatchCount * kVerticesPerPatch;  // 512
constexpr uint32_t kBands = 4;
constexpr uint32_t kSegments = kPatchCount / kBands;
constexpr float kRadius = 0.45f;
constexpr float kCentreZ = -0.5f;  // before the half turn
constexpr float kPi = 3.14159265358979f;

using Position = std::array<float, 3>;

/// The fixed table of patch grid points, before the half turn.
std::array<Position, kVertexCount> patchGridPoints() {
    std::array<Position, kVertexCount> points{};
    const float bandAngle = kPi / kBands;
    const float segmentAngle = 2.0f * kPi / kSegments;
    for (uint32_t patch = 0; patch < kPatchCount; ++patch) {
        const uint32_t band = patch / kSegments;
        const uint32_t segment = patch % kSegments;
        for (uint32_t row = 0; row < kPatchSide; ++row) {
            const float theta = bandAngle * (band + row / float(kPatchSide - 1));
            for (uint32_t column = 0; column < kPatchSide; ++column) {
                const float phi = segmentAngle * (segment + column / float(kPatchSide - 1));
                points[patch * kVerticesPerPatch + row * kPatchSide + column] = {
                    kRadius * std::sin(theta) * std::cos(phi), kRadius * std::cos(theta),
                    kCentreZ + kRadius * std::sin(theta) * std::sin(phi)};
            }
        }
    }
    return points;
}

/// Two triangles per grid cell: (v, v + 5, v + 4) and (v, v + 1, v + 5).
std::vector<uint32_t> patchIndices() {
    std::vector<uint32_t> indices;
    indices.reserve(kPatchCount * 9 * 6);
    for (uint32_t patch = 0; patch < kPatchCount; ++patch) {
        for (uint32_t row = 0; row + 1 < kPatchSide; ++row) {
            for (uint32_t column = 0; column + 1 < kPatchSide; ++column) {
                const uint32_t v = patch * kVerticesPerPatch + row * kPatchSide + column;
                indices.insert(indices.end(), {v, v + 5, v + 4, v, v + 1, v + 5});
            }
        }
    }
    return indices;
}

void fill(vk::Device device, vk::DeviceMemory memory, const void* data, size_t size) {
    void* mapped = device.mapMemory(memory, 0, size);
    std::memcpy(mapped, data, size);
    device.unmapMemory(memory);
}

}  // namespace

void createBuiltInMesh(FrameworkState& state) {
    std::vector<float> positions;
    positions.reserve(kVertexCount * 3);
    for (const Position& p : patchGridPoints()) {
        positions.insert(positions.end(), {-p[0], p[1], -p[2]});  // half a turn about y
    }
    const std::vector<uint32_t> indices = patchIndices();

    const size_t vertexBytes = positions.size() * sizeof(float);
    HostCoherentBuffer vertices = createHostCoherentBuffer(state.mPhysicalDevice, state.mDevice, vertexBytes,
                                                           vk::BufferUsageFlagBits::eVertexBuffer);
    fill(state.mDevice, *vertices.memory, positions.data(), vertexBytes);

    const size_t indexBytes = indices.size() * sizeof(uint32_t);
    HostCoherentBuffer indexBuffer = createHostCoherentBuffer(state.mPhysicalDevice, state.mDevice, indexBytes,
                                                              vk::BufferUsageFlagBits::eIndexBuffer);
    fill(state.mDevice, *indexBuffer.memory, indices.data(), indexBytes);

    state.mBuiltInVertexBuffer = std::move(vertices.buffer);
    state.mBuiltInVertexMemory = std::move(vertices.memory);
    state.mBuiltInIndexBuffer = std::move(indexBuffer.buffer);
    state.mBuiltInIndexMemory = std::move(indexBuffer.memory);
    state.mBuiltInIndexCount = static_cast<uint32_t>(indices.size());
}

void releaseBuiltInMesh(FrameworkState& state) {
    // Each buffer before its memory: memory freed under a live buffer leaves it pointing at nothing.
    state.mBuiltInIndexBuffer.reset();
    state.mBuiltInIndexMemory.reset();
    state.mBuiltInVertexBuffer.reset();
    state.mBuiltInVertexMemory.reset();
    state.mBuiltInIndexCount = 0;
}

}  // namespace vorn::internal
