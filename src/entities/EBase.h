// The root of the entity classes: flags the scene reads and the per-frame operations.
#pragma once

#include <vulkan/vulkan.h>

struct EntityUniforms;

class EBase {
public:
    virtual ~EBase() = default;

    virtual void update(float dt) {}
    virtual void updateUniforms(EntityUniforms* uniforms) {}
    virtual void drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                                  bool emissivePass) {}
    virtual void draw(VkCommandBuffer commandBuffer) {}
    /// Depth only, ahead of the main pass's shading; entities that cannot draw the same depths
    /// as their `draw` (the tessellated ship) draw nothing here.
    virtual void drawDepth(VkCommandBuffer commandBuffer) {}
    virtual void drawIntoFrameworkCommands() {}
    /// A reported contact: called once per contact point with the running sum of normal impulses.
    virtual void onCollision(float force) {}
    /// The ship entered or left one of this entity's trigger planes (both report).
    virtual void onTrigger() {}

    bool destroyed = false;   ///< the scene removes the entity at its next update walk
    bool castsShadow = true;  ///< drawn into the shadow map
    bool blended = false;     ///< alpha-blended: drawn in the main pass after every opaque entity
};
