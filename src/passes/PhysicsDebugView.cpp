/*
 * Draws the physics world's debug lines into the scene's render pass. Each draw collects the
 * moving lines afresh into a buffer belonging to the frame's slot, while the fixed lines are
 * collected at the first draw and reused from then on. Both go through upload, which writes to
 * mapped memory and grows a buffer when needed, and are drawn with one pipeline. The caller must
 * have begun the scene's render pass and must pass the slot of the frame being recorded.
 */
#include "passes/PhysicsDebugView.h"

#include "Utils.h"
#include "physics/PhysicsDebugLines.h"
#include "physics/PhysicsWorld.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstring>
#include <vector>

namespace {
const char* const kUnit = "PhysicsDebugView";
const char* const kVertexShader = "assets/shader/physics_lines_vert.spv";
const char* const kFragmentShader = "assets/shader/physics_lines_frag.spv";

// Pushed as raw bytes, 64 for the matrix and 16 for the position, so the order and types must
// match the block in the vertex shader.
struct LinePushConstants {
    glm::mat4 viewProjection;
    glm::vec4 cameraPosition;
};
}  // namespace

PhysicsDebugView::PhysicsDebugView(VulkanContext* context) : context(context) {
    using namespace initializers;
    VkPushConstantRange pushRange{VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(LinePushConstants)};
    VkPipelineLayoutCreateInfo layoutInfo = pipelineLayoutCreateInfo(nullptr, 0);
    layoutInfo.pushConstantRangeCount = 1;
    layoutInfo.pPushConstantRanges = &pushRange;
    VORN_REQUIRE_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &pipelineLayout), kUnit);

    // The layout already exists here, so a missing shader or a failed pipeline must not leave it
    // behind. The shader modules belong to the local stage list.
    try {
        ShaderStages shaders(context);
        shaders.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
        shaders.add(kFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);

        GraphicsPipelineState state;
        state.vertexBindings = {{0, sizeof(DebugLineVertex), VK_VERTEX_INPUT_RATE_VERTEX}};
        // Both attributes come from the one interleaved binding 0. The colour is four bytes that
        // the UNORM format turns into 0 to 1 for the shader, so 255 arrives as 1.0.
        state.vertexAttributes = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(DebugLineVertex, position)},
                                  {1, 0, VK_FORMAT_R8G8B8A8_UNORM, offsetof(DebugLineVertex, color)}};
        // Every two vertices make one separate line, so the collected vertices must come in pairs.
        state.inputAssembly.topology = VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
        // Hidden behind nearer surfaces, but leaves the depth to the scene.
        state.depthStencil.depthWriteEnable = VK_FALSE;
        // Nothing of it glows.
        state.matchScenePass(*context, EmissionOutput::None);
        VORN_REQUIRE_VK(state.create(context->device, VK_NULL_HANDLE, pipelineLayout, context->sceneRenderPass(),
                                   shaders.stages, &pipeline),
                      kUnit);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        vkDestroyPipelineLayout(context->device, pipelineLayout, nullptr);
        throw;
    }
}

// The wait covers the last frames submitted, which may still read the line buffers or use the
// pipeline. The fixed buffer may never have been filled, if nothing was drawn or there were no
// fixed lines.
PhysicsDebugView::~PhysicsDebugView() {
    const VkDevice device = context->device;
    vkDeviceWaitIdle(device);
    fixedLines.destroy();
    for (DeviceBuffer& buffer : movingLines) {
        buffer.destroy();
    }
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
}

void PhysicsDebugView::upload(DeviceBuffer& buffer, const void* data, VkDeviceSize size) {
    if (size > buffer.size) {
        // The last frame that read it has finished on the GPU (the frame loop waits for a slot's
        // last frame before it records the slot again), and the fixed lines are made once, at the
        // first draw; so the old buffer can go now.
        buffer.destroy();
        // Clearing the old handles and size first means that a failed creation leaves no destroyed
        // buffer for the destructor to destroy again.
        buffer = DeviceBuffer{};
        // Half as much again is reserved so that a slowly growing line count does not reallocate
        // every frame: a request for 1000 bytes makes room for 1500, and a later one for 1400
        // fits. Buffers never shrink.
        VORN_REQUIRE_VK(context->createBuffer(VK_BUFFER_USAGE_VERTEX_BUFFER_BIT,
                                            VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                            &buffer, size * 3 / 2),
                      kUnit);
        VORN_REQUIRE_VK(buffer.map(), kUnit);
    }
    // The mapping is kept between frames, and the memory is host-coherent, so no flush is needed
    // after the copy.
    std::memcpy(buffer.mapped, data, static_cast<size_t>(size));
}

void PhysicsDebugView::draw(VkCommandBuffer commandBuffer, PhysicsWorld& world, const glm::mat4& viewProjection,
                            const glm::vec3& cameraPosition, uint32_t slot) {
    // One buffer per frame in flight keeps the CPU from overwriting lines the GPU is still reading
    // for another frame. The modulo keeps any slot number within the array.
    DeviceBuffer& moving = movingLines[slot % kFramesInFlight];
    btDiscreteDynamicsWorld& bulletWorld = world.dynamicsWorld();
    PhysicsDebugLines lines;
    if (!fixedLinesBuilt) {
        // The station's mesh alone has tens of thousands of edges: collected and uploaded once.
        collectFixedLines(bulletWorld, world.triggerSpaces(), courseBox(), lines);
        fixedVertexCount = static_cast<uint32_t>(lines.vertices().size());
        if (fixedVertexCount > 0) {
            upload(fixedLines, lines.vertices().data(), lines.vertices().size() * sizeof(DebugLineVertex));
        }
        // Set even when no fixed lines were found, so an empty world is not searched again each
        // frame. Fixed objects added after the first draw do not appear.
        fixedLinesBuilt = true;
        // The same collector is used for the moving lines next; without clearing it, the fixed
        // ones would be uploaded and drawn twice in this frame.
        lines.clear();
    }
    collectMovingLines(bulletWorld, lines);
    // The count belongs to this draw alone. With no moving lines the slot's buffer keeps older
    // contents or may not exist yet, so both the upload and the draw are skipped.
    const auto movingVertexCount = static_cast<uint32_t>(lines.vertices().size());
    if (movingVertexCount > 0) {
        upload(moving, lines.vertices().data(), lines.vertices().size() * sizeof(DebugLineVertex));
    }

    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    // The w of 1 marks the camera position as a point and fills the vec4.
    const LinePushConstants constants{viewProjection, glm::vec4(cameraPosition, 1.0f)};
    vkCmdPushConstants(commandBuffer, pipelineLayout, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(constants), &constants);
    const VkDeviceSize offset = 0;
    if (fixedVertexCount > 0) {
        vkCmdBindVertexBuffers(commandBuffer, 0, 1, &fixedLines.buffer, &offset);
        vkCmdDraw(commandBuffer, fixedVertexCount, 1, 0, 0);
    }
    if (movingVertexCount > 0) {
        vkCmdBindVertexBuffers(commandBuffer, 0, 1, &moving.buffer, &offset);
        vkCmdDraw(commandBuffer, movingVertexCount, 1, 0, 0);
    }
}
