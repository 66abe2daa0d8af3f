/*
 * Turns the lists of a GeometryData into four Vulkan buffers and releases them again.
 * createAndUploadIntoGpuMemory first checks every list for emptiness, then makes and fills one
 * buffer per list through the shared upload template. The returned handles belong to the caller,
 * who hands them to destroyGpuGeometry once the GPU has finished with them.
 */
#include "assets/VulkanGeometry.h"

#include "Utils.h"

#include <string>

namespace {

const char* const kUnit = "VulkanGeometry";
constexpr VkBufferUsageFlags kVertexUsage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
constexpr VkBufferUsageFlags kIndexUsage = VK_BUFFER_USAGE_INDEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;

// `line` is the caller's `__LINE__`, so the report points at the check for the list concerned
// rather than at this helper.
void requireNonEmpty(bool empty, const char* listName, int line) {
    if (empty) {
        vornReportFatalError(std::string("An empty GeometryData::") + listName +
                                 " vector has been passed to createAndUploadIntoGpuMemory(...)",
                             kUnit, line);
    }
}

template <typename Element>
VkBuffer upload(const std::vector<Element>& list, VkBufferUsageFlags usage) {
    // Size in bytes, not elements: three vec3 positions give 12 * 3 = 36.
    const size_t size = sizeof(Element) * list.size();
    VkBuffer buffer = vornCreateHostCoherentBufferWithBackingMemory(size, usage);
    vornCopyDataIntoHostCoherentBuffer(buffer, list.data(), size);
    return buffer;
}

}  // namespace

GpuGeometry createAndUploadIntoGpuMemory(const GeometryData& geometry) {
    // upload copies the vectors' memory as it stands, so padding inside an element would shift
    // every vertex after the first.
    static_assert(sizeof(glm::vec3) == 12 && sizeof(glm::vec2) == 8, "vertex streams must be tightly packed");
    requireNonEmpty(geometry.positions.empty(), "positions", __LINE__);
    requireNonEmpty(geometry.indices.empty(), "indices", __LINE__);
    // A Vulkan buffer cannot be empty, and the pipelines read all three vertex streams.
    requireNonEmpty(geometry.normals.empty(), "normals", __LINE__);
    requireNonEmpty(geometry.texCoords.empty(), "texCoords", __LINE__);

    GpuGeometry gpu;
    gpu.positionsBuffer = upload(geometry.positions, kVertexUsage);
    gpu.normalsBuffer = upload(geometry.normals, kVertexUsage);
    gpu.texCoordsBuffer = upload(geometry.texCoords, kVertexUsage);
    gpu.indicesBuffer = upload(geometry.indices, kIndexUsage);
    // Counts indices, not triangles: two triangles give 6.
    gpu.indexCount = static_cast<uint32_t>(geometry.indices.size());
    return gpu;
}

// The handles in the caller's struct keep their old values, so it must not be drawn or destroyed
// again.
void destroyGpuGeometry(const GpuGeometry& geometry) {
    vornDestroyHostCoherentBufferAndItsBackingMemory(geometry.indicesBuffer);
    vornDestroyHostCoherentBufferAndItsBackingMemory(geometry.texCoordsBuffer);
    vornDestroyHostCoherentBufferAndItsBackingMemory(geometry.normalsBuffer);
    vornDestroyHostCoherentBufferAndItsBackingMemory(geometry.positionsBuffer);
}
