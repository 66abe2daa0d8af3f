// The player's ship: pushed by the movement keys, turned about its own long axis, braked, worn
// down by hits on obstacles, refined by tessellation in the main pass; the camera follows it.
#pragma once

#include "entities/EEntity.h"
#include "entities/Health.h"
#include "physics/PhysicsActors.h"

#include <LinearMath/btQuaternion.h>

class EPxPlayerPawn : public EEntity {
public:
    explicit EPxPlayerPawn(Engine* engine);

    /// Steers, reads the body's pose back and moves the camera.
    void update(float dt) override;
    /// Logs the average force over the frame and takes it as damage.
    void onCollision(float force) override;
    /// The entity's uniforms, then the tessellation's from the same record and the chosen level.
    void updateUniforms(EntityUniforms* uniforms) override;
    /// Tessellated, with the pipeline chosen by the pass-through and wireframe switches; the
    /// shadow and emission passes draw the ship plain.
    void draw(VkCommandBuffer commandBuffer) override;
    /// Nothing: the tessellated hull is not the mesh the pre-pass would draw.
    void drawDepth(VkCommandBuffer) override {}
    /// The same into the framework's current command buffer.
    void drawIntoFrameworkCommands() override;

    float thrustX = 1000.0f;  ///< force per second of frame time for W and S
    float thrustZ = 1000.0f;  ///< force per second of frame time for A and D
    float turnRate = 1.0f;    ///< radians per second for Q and E
    DynamicActor actor;
    Health health;

private:
    void steer(float dt);
    /// Turns the body about its own axes by `rotation`, keeping its position.
    void turn(const btQuaternion& rotation);
    /// Takes 5 units of speed per second off, stopping the ship within the last frame's share.
    void brake(float dt);
};
