// The frame's picture: the render passes, the frame's command buffer and fence, the scene's share
// of the window from frame to frame, and the recording of one frame from the shadow map to the
// HUD. The engine hands it what to draw; it steps and decides nothing.
#pragma once

#include "app/FrameProfiler.h"
#include "core/DynamicResolution.h"
#include "core/Settings.h"
#include "entities/EntityEnvironment.h"
#include "passes/Bloom.h"
#include "passes/CubeMaps.h"
#include "passes/DepthPrepass.h"
#include "passes/ForceField.h"
#include "passes/GhostShip.h"
#include "passes/PhysicsDebugView.h"
#include "passes/SceneTarget.h"
#include "passes/ShadowMapping.h"
#include "passes/Tessellation.h"
#include "race/GhostFlight.h"
#include "vulkan/FrameSlot.h"
#include "vulkan/FrameUploads.h"
#include "vulkan/SceneExtent.h"

#include <array>
#include <optional>

#include <vulkan/vulkan.h>

class Hud;
class PhysicsWorld;
class PlayerCamera;
class Scene;
class VulkanContext;
struct GpuGeometry;
struct RenderSwitches;

/// The ghost as this frame draws it.
struct GhostInView {
    const GpuGeometry* mesh = nullptr;  ///< the ship's
    ShipPose pose;
    float opacity = 1.0f;
};

/// What one frame draws besides the scene's entities.
struct FrameView {
    const RenderSwitches* switches = nullptr;
    const PlayerCamera* camera = nullptr;
    std::optional<GhostInView> ghost;
    PhysicsWorld* physics = nullptr;  ///< its lines over the scene (F4); none: not drawn
    Hud* hud = nullptr;               ///< over everything, at the window's resolution
};

class FrameRenderer {
public:
    /// Builds the passes in order, for the settings' quality on this device.
    FrameRenderer(VulkanContext& context, const Settings& settings, FrameProfiler& profiler);
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// What the entities take of the passes: the context, the lighting maps, the pre-pass, the
    /// tessellation and the force field.
    EntityEnvironment entityEnvironment();

    /// Once the entities have moved and the camera is written: every entity's uniforms, the sky
    /// box's, the glow's taps for this frame's scale, and the light, which follows the camera's
    /// focus along the course. They go into this frame's slot, which travel with its commands.
    void updateUniforms(Scene& scene, const PlayerCamera& camera);
    /// Records the frame: shadow map, emission and blur, the scene (into its own target when
    /// scaled, then enlarged), the HUD; where the scaled scene's pass writes the emission as it
    /// shades: shadow map, the scene, the blur, the enlargement adding the glow, the HUD. Returns
    /// the frame's command buffer, still open, for more after the window's pass (captures).
    VkCommandBuffer record(Scene& scene, const FrameView& view);
    /// Ends and submits the frame's commands, then waits for the frame before it: one frame is
    /// drawn while the next is written.
    void submitAndWait();
    /// Waits until the GPU has finished every frame submitted (before reading what a frame drew).
    void waitForFrames();
    /// The frame slot being written.
    uint32_t slot() const { return currentSlot; }
    /// With dynamic resolution: the scene's scale for the next frames, from the last frame's timings.
    void steerResolution(double now, const FrameProfiler& timings);

    /// The scene's scale and extent this frame.
    const SceneFrame& sceneFrame() const { return scene; }

private:
    /// Begins the frame slot's command buffer, with the profiler's first marks.
    void beginCommands();
    /// Inside the scene's pass (the scene target's, or the window's): the entities, the sky box,
    /// the ghost, the force fields, the physics view and (unless the enlargement adds the glow)
    /// the glow's composite, in that order.
    void recordScene(Scene& scene, const FrameView& view);
    /// Begins the framework's render pass on the acquired swapchain image over the window; with
    /// `overwritten`, its variant that does not clear (the first draw covers every pixel).
    void beginWindowPass(bool overwritten = false);
    /// The scene's clear colour and depth.
    std::array<VkClearValue, 2> sceneClearValues() const;

    VulkanContext& context;
    FrameProfiler& profiler;
    CubeMaps cubeMaps;
    Bloom bloom;
    ForceField forceField;
    GhostShip ghostShip;  ///< the time trial's ghost
    /// Each frame in flight's command buffer and fence, made once.
    std::array<FrameSlot, kFramesInFlight> frameSlots;
    FrameUploads uploads;  ///< the uniforms each frame writes, copied into place by its commands
    uint32_t currentSlot = 0;
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;  ///< the slot's, while the frame records
    ShadowMapping shadowMapping;
    Tessellation tessellation;  ///< after the shadow mapping, whose light buffer and map it binds
    PhysicsDebugView physicsDebugView;  ///< F4
    DepthPrepass depthPrepass;  ///< depth of the opaque entities before they are shaded (CPU devices)
    SceneTarget sceneTarget;    ///< the scene below the window's resolution (render scale under 1)
    DynamicResolution resolution;  ///< the scene's scale, when a target frame rate is set
    SceneFrame scene;              ///< the scene's scale and extent this frame
};
