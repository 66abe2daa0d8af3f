// The one application object: owns every subsystem and runs the frame loop.
#pragma once

#include "camera/Camera.h"
#include "core/Controls.h"
#include "core/DynamicResolution.h"
#include "app/FrameProfiler.h"
#include "world/GameEvents.h"
#include "world/LevelGraphics.h"
#include "race/TimeTrial.h"
#include "hud/Hud.h"
#include "physics/PhysicsWorld.h"
#include "core/RandomGenerator.h"
#include "world/Scene.h"
#include "replay/Replay.h"
#include "core/Settings.h"
#include "core/StepLoop.h"
#include "core/Timer.h"
#include "vulkan/Vulkan.h"
#include "core/Window.h"
#include "app/CommandLine.h"
#include "passes/Bloom.h"
#include "passes/CubeMaps.h"
#include "passes/DepthPrepass.h"
#include "passes/ForceField.h"
#include "passes/GhostShip.h"
#include "passes/PhysicsDebugView.h"
#include "passes/SceneTarget.h"
#include "passes/ShadowMapping.h"
#include "passes/Tessellation.h"
#include "vulkan/WindowCapture.h"

#include <vulkan/vulkan.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class Engine : private SteppedFlight {
public:
    /// The single engine, built on the first call.
    static Engine& instance();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The ship flies these keys, one per physics step, instead of the keyboard's; every flight
    /// flies them from the start.
    void replay(KeyRuns runs);
    /// The keys of every physics step of the last flight are written to `path` when the game ends.
    void recordTo(std::string path);
    /// The ghost flies these keys (from the file `name`) instead of the best flight's.
    void raceGhost(KeyRuns runs, std::string name);
    /// Saves the frames of these steps as PNG files, each drawn at exactly its step. False (said)
    /// when the window's pictures cannot be read.
    bool captureSteps(std::vector<StepCapture> captures);
    /// F12 saves the window as a PNG into `folder`, where the game was started.
    void saveScreenshotsIn(std::filesystem::path folder) { screenshotFolder = std::move(folder); }

    /// Loads the time trial and runs frames until the window is asked to close; then writes the
    /// recording, if one was asked for. Returns false when that failed. The level must be laid out.
    bool run();
    /// The ship crossed the finish: the time trial says the course time and keeps a new best.
    void flightWon();
    /// A new flight in the same window: the level laid out anew in a new physics world, with the
    /// models, textures and pipelines kept.
    void restartFlight();
    /// One frame: pace, tick, the physics steps the frame time holds, input, scene, uniforms, then
    /// record, submit and present. A warm-up frame, before the flight begins, takes no step.
    void frame(bool warmingUp = false);

    // The frame's recording, in the order the frame calls it; every pass begins and ends its own
    // render pass where it records. The one command buffer is recorded from scratch every frame
    // and waited for before presentation.
    /// Replaces last frame's command buffer with a fresh, begun one.
    void beginCommands();
    /// Inside the scene's pass (the scene target's, or the window's): the entities, the sky box,
    /// the ghost, the force fields, the physics view and the glow's composite, in that order.
    void recordScene();
    /// Draws the ghost where its flight was at this step, fading once it has crossed the finish.
    void drawGhost();
    /// Draws the physics world's lines over the entities while the debug view (F4) is on.
    void drawPhysicsDebugView();
    /// Ends the command buffer, submits it and waits until the GPU is done.
    void submitAndWait();

    // Members in construction order; destruction runs in reverse.
    Settings settings;
    Window window;
    Controls controls;
    Timer timer;
    PlayerCamera playerCamera;
    VulkanContext vulkanContext;
    Hud hud;
    LevelGraphics levelGraphics;  ///< what the first layout loaded, for every later one
    PhysicsWorld physicsWorld;  ///< rebuilt for every flight, so that each flies as the first did
    Scene scene;
    GameEvents gameEvents;
    RandomGenerator randomGenerator;
    CubeMaps cubeMaps;
    Bloom bloom;
    ForceField forceField;
    GhostShip ghostShip;  ///< the time trial's ghost
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    ShadowMapping shadowMapping;
    Tessellation tessellation;  ///< after the shadow mapping, whose light buffer and map it binds
    PhysicsDebugView physicsDebugView;  ///< F4
    SceneFrame sceneFrame;  ///< the scene's scale and extent this frame, for every pass that draws it
    FrameProfiler profiler;  ///< CPU phases and GPU passes of every frame, for F7 and the report
    DepthPrepass depthPrepass;  ///< depth of the opaque entities before they are shaded (CPU devices)
    SceneTarget sceneTarget;    ///< the scene below the window's resolution (render scale under 1)
    StepLoop stepLoop;                ///< frame times into physics steps
    uint64_t stepNumber = 0;          ///< the physics step under way or last run, from 1
    DynamicResolution resolution;     ///< the scene's scale, when a target frame rate is set
    TimeTrial timeTrial;              ///< course clock, best flight and ghost
    /// The moment drawn, in seconds of the flight's physics: what animated materials show, so that
    /// a frame of a given step looks the same at any frame rate.
    float animationSeconds = 0.0f;
    WindowCapture windowCapture;  ///< before the context goes: screenshots and step captures

private:
    Engine();
    /// Clock, keys and outcome of a flight from its start; the level must be laid out.
    void beginFlight();
    /// Acts on the keys that ask for a new flight or a pause.
    void handleFlightRequests();
    /// The shapes of the level's models, for the courses flown on the side.
    CourseModels courseModels() const;
    /// The ship's distance down the course, or the last known one once it is gone.
    float shipDistance() const;
    /// Runs the physics steps that `frameSeconds` completes.
    void advancePhysics(double frameSeconds);
    /// The keys held during the next step: the replay's, or the keyboard's and the gamepad's;
    /// recorded if asked.
    MovementKeys keysForStep() override;
    void markStepStart() override;
    /// One step: the held keys steer, the world steps and reports, destroyed entities go.
    void runStep(const MovementKeys& keys, float seconds) override;
    /// With dynamic resolution: the scene's scale for the next frames, from this frame's timings.
    void steerResolution();
    /// The timing overlay's rows, with the scene's current scale.
    std::vector<TimingRow> overlayRows() const;
    /// The timing overlay's graph of the last frames, with the frame time aimed at.
    HudFrameGraph overlayGraph() const;

    /// Begins the framework's render pass on the acquired swapchain image over the window; with
    /// `overwritten`, its variant that does not clear (the first draw covers every pixel).
    void beginWindowPass(bool overwritten = false);
    /// The scene's clear colour and depth.
    std::array<VkClearValue, 2> sceneClearValues() const;
    /// Sets the viewport and scissor over `extent`, for every pipeline drawn after.
    void setViewport(VkExtent2D extent);

    std::optional<KeyRuns> replayRuns;    ///< --replay: every flight flies them
    std::optional<KeyPlayback> playback;  ///< the flight's place in them
    KeyRecorder flightKeys;               ///< the keys of the flight under way, step by step
    std::string recordPath;               ///< --record: empty for none
    std::optional<KeyRuns> ghostRuns;     ///< --ghost
    std::string ghostName;
    bool paused = false;                  ///< P: no physics step, the clock stands
    float lastShipDistance = 0.0f;
    bool toldOfDroppedTime = false;

    // Step captures and screenshots (EngineCaptures.cpp).
    /// How many steps this frame may run before the next capture's, if one is ahead.
    std::optional<int> stepsBeforeCapture() const;
    /// After the window's pass: copies the picture when this frame is to be saved.
    void recordCaptures();
    /// After the frame: writes the pictures `recordCaptures` copied.
    void saveCaptures();
    /// At exit: says which captures were never taken; false when any was not, or failed.
    bool capturesComplete() const;

    std::vector<StepCapture> pendingCaptures;  ///< by step, the earliest first
    std::vector<StepCapture> dueCaptures;      ///< copied this frame, to be written
    std::filesystem::path screenshotFolder{"."};
    bool screenshotDue = false;  ///< F12: copied this frame, to be written
    bool captureFailed = false;
};
