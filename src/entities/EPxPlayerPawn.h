// The player's ship as drawn: where the flight's simulation has its body, refined by tessellation
// in the main pass; the camera follows it. The simulation steers it and wears it down.
#pragma once

#include "entities/EEntity.h"

class EPxPlayerPawn : public EEntity {
public:
    /// An empty `sharedGraphics` loads the ship's model and textures; a new flight reuses them.
    explicit EPxPlayerPawn(const EntityEnvironment& environment,
                           std::shared_ptr<entitySharedGraphics> sharedGraphics = nullptr);

    /// Places the ship where its body is between the last two steps and moves the camera after it;
    /// once the body has gone, the pawn is destroyed.
    void update(float dt) override;
    /// The entity's uniforms, then the tessellation's from the same record and the chosen level.
    void updateUniforms(EntityUniforms* uniforms) override;
    /// Tessellated, with the pipeline chosen by the pass-through and wireframe switches; the
    /// shadow and emission passes draw the ship plain.
    void draw(VkCommandBuffer commandBuffer) override;
    /// Nothing: the tessellated hull is not the mesh the pre-pass would draw.
    void drawDepth(VkCommandBuffer) override {}
};
