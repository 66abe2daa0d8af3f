// A mesh on the CPU (four parallel lists) and in GPU buffers ready for an indexed draw.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

/// Triangle list; positions, normals and texture coordinates have one entry per vertex.
struct GeometryData {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> texCoords;
};

/// The lists of a GeometryData in host-coherent framework buffers. Draws bind positions, normals
/// and texture coordinates as vertex bindings 0, 1, 2 and the 32-bit indices at offset 0.
struct GpuGeometry {
    VkBuffer positionsBuffer = VK_NULL_HANDLE;  ///< 12 bytes per vertex
    VkBuffer indicesBuffer = VK_NULL_HANDLE;    ///< 4 bytes per index
    uint32_t indexCount = 0;
    VkBuffer normalsBuffer = VK_NULL_HANDLE;    ///< 12 bytes per vertex
    VkBuffer texCoordsBuffer = VK_NULL_HANDLE;  ///< 8 bytes per vertex
};

/// Creates the four buffers and copies the lists into them. Any empty list is a fatal error.
GpuGeometry createAndUploadIntoGpuMemory(const GeometryData& geometry);

/// Destroys the four buffers (indices first, positions last); the GPU must be done with them.
void destroyGpuGeometry(const GpuGeometry& geometry);
