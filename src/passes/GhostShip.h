// The time trial's ghost: the ship's plain mesh drawn see-through in a cool colour beside the
// player, its outline brighter where the surface turns away from the viewer so that its shape reads.
// Drawn in the scene's render pass after the opaque entities and the sky box, depth-tested against
// them without writing depth, so that it hides nothing drawn after it. Everything it needs comes
// in push constants: no descriptor set, no buffer of its own.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;
struct GpuGeometry;

/// What the ghost's shaders read, as one push-constant block (std430 offsets).
struct GhostPushConstants {
    glm::mat4 modelViewProjection;  ///< from the mesh's own space to clip space
    glm::vec4 cameraInModel;        ///< the eye in the mesh's own space, w = 1
    glm::vec4 color;                ///< linear rgb of the ghost face-on, a = opacity (0..1)
};

static_assert(sizeof(GhostPushConstants) == 96, "GhostPushConstants must match the shaders' push block");
static_assert(offsetof(GhostPushConstants, cameraInModel) == 64, "push block offset");
static_assert(offsetof(GhostPushConstants, color) == 80, "push block offset");
static_assert(sizeof(GhostPushConstants) <= 128, "every device offers 128 bytes of push constants");

class GhostShip {
public:
    /// Creates the pipeline layout (one push-constant range, no sets) and the pipeline, for the
    /// context's scene render pass.
    explicit GhostShip(VulkanContext* context);
    /// Waits for the device, then destroys the pipeline and the layout.
    ~GhostShip();
    GhostShip(const GhostShip&) = delete;
    GhostShip& operator=(const GhostShip&) = delete;

    /// Records the ghost inside the scene's render pass (after the opaque entities and the sky box):
    /// the mesh under `model`, seen through `viewProjection` from `cameraPosition`, at `opacity`
    /// (clamped to 1; 0, less or not a number records nothing), over the viewport the pass set.
    void record(VkCommandBuffer commandBuffer, const GpuGeometry& mesh, const glm::mat4& model,
                const glm::mat4& viewProjection, const glm::vec3& cameraPosition, float opacity) const;

    /// The ghost's colour face-on (linear rgb); its outline goes brighter, towards white.
    glm::vec3 color{0.15f, 0.65f, 1.0f};

    VulkanContext* context;  ///< not owned
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    /// Mesh streams, back faces culled, blended by source alpha, depth-tested (less or equal)
    /// without depth writes; viewport and scissor dynamic.
    VkPipeline pipeline = VK_NULL_HANDLE;

private:
    /// The constructor's work.
    void build();
    /// Destroys whatever has been made (null handles are skipped); also undoes a constructor that
    /// failed half-way.
    void release();
};
