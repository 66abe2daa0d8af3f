// The root of the entity classes: flags the scene reads and the per-frame operations. Entities
// only draw; their bodies live in the flight's simulation, which hears the contacts.
#pragma once

#include <vulkan/vulkan.h>

struct EntityUniforms;

class EBase {
public:
    virtual ~EBase() = default;

    /// Once per frame, after the physics steps: follow the bodies for drawing.
    virtual void update(float dt) {}
    virtual void updateUniforms(EntityUniforms* uniforms) {}
    virtual void drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                                  bool emissivePass) {}
    virtual void draw(VkCommandBuffer commandBuffer) {}
    /// Depth only, ahead of the main pass's shading; entities that cannot draw the same depths
    /// as their `draw` (the tessellated ship) draw nothing here.
    virtual void drawDepth(VkCommandBuffer commandBuffer) {}

    bool destroyed = false;   ///< the scene removes the entity at its next removal walk
    bool castsShadow = true;  ///< drawn into the shadow map
    bool neverMoves = false;  ///< keeps its pose for life, so its shadow depth can be kept
    bool blended = false;     ///< alpha-blended: drawn in the main pass after every opaque entity
};
