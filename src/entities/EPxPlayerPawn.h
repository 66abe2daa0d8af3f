// The player's ship as it is drawn: refined by hardware tessellation in the main pass, plain in
// the shadow and emission passes.
#pragma once

#include "entities/EEntity.h"

class EPxPlayerPawn : public EEntity {
public:
    /// The ship model with its own graphics, a fifth of its modelled size, at the world origin.
    explicit EPxPlayerPawn(Engine* engine);

    /// The entity's uniforms, then the tessellation's from the same record and the chosen level.
    void updateUniforms(EntityUniforms* uniforms) override;
    /// Tessellated, with the pipeline chosen by the pass-through and wireframe switches.
    void draw(VkCommandBuffer commandBuffer) override;
    /// The same into the framework's current command buffer.
    void drawIntoFrameworkCommands() override;
};
