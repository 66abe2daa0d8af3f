// The player's ship: steered by the movement keys at every physics step, worn down by hits on
// obstacles, refined by tessellation in the main pass; the camera follows it.
#pragma once

#include "entities/DynamicBodies.h"
#include "entities/EEntity.h"

class EPxPlayerPawn : public EEntity {
public:
    /// An empty `sharedGraphics` loads the ship's model and textures; a new flight reuses them.
    explicit EPxPlayerPawn(Engine* engine, std::shared_ptr<entitySharedGraphics> sharedGraphics = nullptr);

    /// Steers the body with the keys held during this step.
    void step(float dt, const MovementKeys& keys) override;
    /// Places the ship where its body is between the last two steps and moves the camera after it.
    void update(float dt) override;
    /// The entity's uniforms, then the tessellation's from the same record and the chosen level.
    void updateUniforms(EntityUniforms* uniforms) override;
    /// Tessellated, with the pipeline chosen by the pass-through and wireframe switches; the
    /// shadow and emission passes draw the ship plain.
    void draw(VkCommandBuffer commandBuffer) override;
    /// Nothing: the tessellated hull is not the mesh the pre-pass would draw.
    void drawDepth(VkCommandBuffer) override {}
    /// The same into the framework's current command buffer.
    void drawIntoFrameworkCommands() override;

    ShipBody body;
};
