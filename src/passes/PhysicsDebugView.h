// The physics world drawn over the scene (F4): collision shapes as lines, contact points with their
// normals. Drawn in the main render pass after the entities, depth-tested, by a line pipeline of
// its own.
#pragma once

#include "vulkan/DeviceBuffer.h"
#include "vulkan/FrameUploads.h"

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>

class PhysicsWorld;
class VulkanContext;

class PhysicsDebugView {
public:
    /// Creates the pipeline layout and the line pipeline; buffers come with the first draw.
    explicit PhysicsDebugView(VulkanContext* context);
    /// Waits for the device, then destroys the buffers, the pipeline and the layout.
    ~PhysicsDebugView();
    PhysicsDebugView(const PhysicsDebugView&) = delete;
    PhysicsDebugView& operator=(const PhysicsDebugView&) = delete;

    /// Records the world's lines into the main pass of the frame in slot `slot`. The fixed bodies'
    /// lines are collected on the first call and kept; moving hulls and contacts are collected
    /// every call, into the slot's own buffer (the other frame in flight may still read its own).
    void draw(VkCommandBuffer commandBuffer, PhysicsWorld& world, const glm::mat4& viewProjection,
              const glm::vec3& cameraPosition, uint32_t slot = 0);

    VulkanContext* context;  ///< not owned
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;  ///< line list, depth test without depth writes
    DeviceBuffer fixedLines;   ///< station mesh, walls and finish: built once
    /// Hulls and contacts: rewritten every frame of the slot, grown when short.
    std::array<DeviceBuffer, kFramesInFlight> movingLines;
    uint32_t fixedVertexCount = 0;
    bool fixedLinesBuilt = false;

private:
    void upload(DeviceBuffer& buffer, const void* data, VkDeviceSize size);
};
