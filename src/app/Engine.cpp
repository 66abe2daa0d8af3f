#include "app/Engine.h"

#include "Utils.h"
#include "entities/EPxPlayerPawn.h"
#include "race/BestFlight.h"
#include "race/RaceHud.h"
#include "replay/ReplayFile.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/VulkanResults.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <csignal>
#include <iomanip>
#include <utility>
#include <sstream>
#include <iostream>

namespace {
const char* const kSettingsPath = "assets/settings.ini";
const char* const kUnit = "Engine";
constexpr uint64_t kFrameFenceTimeoutNs = 100000000000ull;  // 100 s
// The first frames pay for the driver's first use of each pipeline and for the first touch of the
// targets' memory (on a software rasteriser two to four times a usual frame). They are drawn before
// the flight's clock starts, as the end of loading, so that the flight itself starts smoothly.
constexpr uint64_t kWarmUpFrames = 3;

// Set by SIGUSR1: a watchdog (the soak run) asks how many frames have been presented so far.
volatile std::sig_atomic_t frameCountRequested = 0;

extern "C" void requestFrameCount(int) { frameCountRequested = 1; }

glm::mat4 projectionFrom(const Settings& settings, float aspect) {
    const float fieldOfView = settings.fov * (glm::pi<float>() / 180.0f);
    return vornPerspectiveProjection(fieldOfView, aspect, settings.near, settings.far);
}
}  // namespace

Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

Engine::Engine()
    : settings(kSettingsPath, userSettingsPath()),
      window(settings),
      controls(window.window),
      timer(),
      playerCamera(projectionFrom(settings, settings.aspect)),
      // The performance keys' defaults depend on the device, known only inside the context's set-up:
      // from here on every reader of settings sees the values chosen for it.
      vulkanContext(window.window, window.size.width, window.size.height, settings.present_mode_immediate, false,
                    false,
                    [this](const VkPhysicalDeviceProperties& device) {
                        settings.choosePerformance(device.deviceType, device.deviceName);
                        return SceneQuality{settings.trilinear_material_maps, settings.render_scale,
                                            settings.target_frame_rate > 0};
                    }),
      hud(window.window, &vulkanContext),
      physicsWorld(),
      scene(this),
      gameEvents(this),
      randomGenerator(),
      cubeMaps(&vulkanContext),
      bloom(&vulkanContext, static_cast<uint32_t>(settings.bloom_resolution_divisor)),
      forceField(&vulkanContext),
      ghostShip(&vulkanContext),
      shadowMapping(&vulkanContext, static_cast<uint32_t>(settings.shadow_map_size)),
      tessellation(&vulkanContext, shadowMapping.lightUniformBuffer.descriptor, shadowMapping.shadowMapDescriptor),
      physicsDebugView(&vulkanContext),
      profiler(vulkanContext),
      depthPrepass(&vulkanContext, settings.depth_prepass),
      sceneTarget(&vulkanContext),
      stepLoop(settings.fixed_steps),
      resolution(settings.min_render_scale, settings.render_scale, settings.target_frame_rate),
      timeTrial(std::cout),
      windowCapture(&vulkanContext) {
    // The picture's shape is the swapchain's, which full screen (and a surface that decides its
    // own size) makes differ from the settings'.
    const VkExtent2D extent = vulkanContext.extent();
    playerCamera.setProjection(
        projectionFrom(settings, static_cast<float>(extent.width) / static_cast<float>(extent.height)));
    profiler.keepEveryFrame(settings.report_timings);
    sceneFrame = vulkanContext.largestSceneFrame();
    if (vulkanContext.dynamicResolution) {
        sceneFrame = vulkanContext.sceneFrameAt(resolution.scale());
        std::cout << "ENGINE: render scale " << resolution.scale() << " to begin with (between "
                  << resolution.floor() << " and " << resolution.ceiling() << ", for " << settings.target_frame_rate
                  << " frames per second)" << std::endl;
    }
    // The entities' usual pipeline before the first frame, so that a broken entity shader stops the
    // game here; with the pre-pass, its pipelines have compiled the same shaders already.
    if (!depthPrepass.built()) {
        vulkanContext.entityPipeline(false, 0);
    }
}

bool Engine::run() {
    const double start = glfwGetTime();
    uint64_t frames = 0;
    std::signal(SIGUSR1, requestFrameCount);
    TimeTrialOptions options;
    options.bestPath = bestFlightPath();
    options.ghostRuns = ghostRuns;
    options.ghostName = ghostName;
    options.ghostShown = settings.ghost;
    if (settings.ghost && !stepLoop.fixedSteps()) {
        // The ghost flies steps of 1/60 s; the player's steps would not keep pace with it.
        options.ghostShown = false;
        std::cout << "GAME: no ghost while [physics] fixed_steps = false" << std::endl;
    }
    timeTrial.load(options, courseModels());
    beginFlight();
    // The test stands at the top, so the frame under way when the window is asked to close is finished.
    while (!glfwWindowShouldClose(window.window)) {
        const bool warmingUp = frames < kWarmUpFrames;
        frame(warmingUp);
        if (++frames == 1) {
            profiler.firstFramePresented();
            // GLFW's clock starts with the window, right after the settings are read.
            std::cout << "ENGINE: first frame presented after " << glfwGetTime() << " s" << std::endl;
        }
        if (frames == kWarmUpFrames) {
            // The first step is one frame long, not the time spent loading: a step that long flings
            // the containers the ceiling pushes out, by an amount that follows the machine's load.
            timer.restart();
            profiler.startRun();
        }
        if (frameCountRequested) {
            frameCountRequested = 0;
            std::cout << "ENGINE: rendered " << frames << " frames in " << glfwGetTime() - start << " s so far"
                      << std::endl;
            // For the soak run: a count that grows with every new flight is a leak.
            const VornLiveResources live = vornCountLiveResources();
            std::cout << "ENGINE: live GPU objects: " << live.buffers << " buffers, " << live.images << " images, "
                      << liveDescriptorSets() << " descriptor sets" << std::endl;
        }
    }
    std::cout << "ENGINE: rendered " << frames << " frames in " << glfwGetTime() - start << " s" << std::endl;
    std::cout << "ENGINE: at most " << stepLoop.mostStepsInAFrame() << " physics steps in one frame" << std::endl;
    if (settings.report_timings) {
        profiler.printRunReport(std::cout);
    }
    const bool captured = capturesComplete();
    if (recordPath.empty()) {
        return captured;
    }
    if (!saveReplayFile(recordPath, flightKeys.runs())) {
        return false;
    }
    std::cout << "ENGINE: recorded " << flightKeys.steps() << " physics steps into \"" << recordPath << "\""
              << std::endl;
    return captured;
}

void Engine::frame(bool warmingUp) {
    profiler.beginFrame();
    timer.waitForFrame(1.0 / static_cast<double>(settings.refresh_rate), settings.pacing_sleeps_when_due);
    timer.tick();
    profiler.endPhase(CpuPhase::Wait);
    // A paused flight takes no step, and its time is not owed afterwards.
    if (!paused && !warmingUp) {
        advancePhysics(timer.delta());
    }
    profiler.endPhase(CpuPhase::Physics);
    controls.update(timer.delta());
    handleFlightRequests();
    profiler.endPhase(CpuPhase::Input);
    scene.update(static_cast<float>(timer.delta()));
    // The moment drawn: the start of the last step plus the fraction of it the frame has reached.
    animationSeconds = static_cast<float>(
        std::max(0.0, (static_cast<double>(stepNumber) - 1.0 + stepLoop.drawFraction()) * StepAccumulator::kStepSeconds));
    vulkanContext.updateCamera(playerCamera);
    profiler.endPhase(CpuPhase::Scene);
    hud.setTimingRows(controls.switches.timings ? overlayRows() : std::vector<TimingRow>{});
    hud.setFrameGraph(controls.switches.timings ? overlayGraph() : HudFrameGraph{});
    hud.setRace(raceHudOf(timeTrial, paused));
    hud.update();
    profiler.endPhase(CpuPhase::Hud);
    scene.updateUniforms(&vulkanContext.entityUniforms);
    cubeMaps.updateSkybox(&vulkanContext.entityUniforms);
    bloom.spaceTapsForScene(sceneFrame);
    bloom.uploadBlurUniforms();
    // The shadowed region follows the camera's focus along the course, in jumps: the light stays
    // put while the focus is well inside the map, so the station's depth is kept between jumps.
    shadowMapping.updateLight(vulkanContext.lightUniforms.lightDirection(),
                              glm::vec3(playerCamera.target().x, 0.0f, 0.0f));
    vulkanContext.lightUniforms.setLightMatrix(shadowMapping.lightMatrix);
    profiler.endPhase(CpuPhase::Uniforms);

    vornBeginFrame();
    profiler.endPhase(CpuPhase::Acquire);
    // Dynamic resolution steers by the GPU's time, so it times every frame.
    profiler.setGpuTiming(controls.switches.timings || settings.report_timings || vulkanContext.dynamicResolution);
    beginCommands();
    shadowMapping.recordPass(commandBuffer, scene.generation(), [this](ShadowCasters casters) {
        scene.drawShadowCasters(commandBuffer, shadowMapping.shadowPipelineLayout, shadowMapping.shadowPipeline,
                                casters);
    });
    profiler.mark(commandBuffer, FrameMark::ShadowDone);
    bloom.recordEmission(commandBuffer, sceneFrame, [this](VkPipelineLayout layout, VkPipeline pipeline) {
        scene.drawWithPipeline(commandBuffer, layout, pipeline, true, false);
    });
    profiler.mark(commandBuffer, FrameMark::EmissionDone);
    bloom.recordBlur(commandBuffer, sceneFrame);
    profiler.mark(commandBuffer, FrameMark::BlurDone);
    if (sceneTarget.active()) {
        // Below the window's resolution: the scene in a target of its own, then enlarged onto the
        // window's pass, which covers every pixel, so nothing there is cleared first.
        sceneTarget.begin(commandBuffer, sceneClearValues().data());
        setViewport(sceneFrame.extent);
        recordScene();
        vkCmdEndRenderPass(commandBuffer);
        beginWindowPass(true);
        sceneTarget.drawEnlarged(commandBuffer, sceneFrame);
    } else {
        beginWindowPass();
        recordScene();
    }
    profiler.mark(commandBuffer, FrameMark::UpscaleDone);
    // At the window's full resolution, over the scene.
    hud.draw(commandBuffer);
    vkCmdEndRenderPass(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::MainDone);
    recordCaptures();
    profiler.endPhase(CpuPhase::Recording);
    submitAndWait();
    profiler.endPhase(CpuPhase::SubmitAndWait);
    vornEndFrame();
    profiler.endPhase(CpuPhase::Present);
    profiler.endFrame(stepNumber, sceneFrame.scale);
    saveCaptures();
    steerResolution();
}

void Engine::steerResolution() {
    if (!vulkanContext.dynamicResolution) {
        return;
    }
    const float before = sceneFrame.scale;
    const double gpu = profiler.lastGpuMilliseconds();
    const float scale = resolution.frame(glfwGetTime(), gpu, profiler.lastFrameMilliseconds() - gpu);
    if (scale != before) {
        sceneFrame = vulkanContext.sceneFrameAt(scale);
        std::cout << "ENGINE: render scale " << scale << " (the GPU took " << std::fixed << std::setprecision(1)
                  << gpu << " ms of the last frame)" << std::defaultfloat << std::setprecision(6) << std::endl;
    }
}

std::vector<TimingRow> Engine::overlayRows() const {
    std::vector<TimingRow> rows = profiler.overlayRows();
    std::ostringstream scale;
    scale << std::fixed << std::setprecision(2) << sceneFrame.scale;
    rows.push_back({"render scale", scale.str()});
    return rows;
}

HudFrameGraph Engine::overlayGraph() const {
    HudFrameGraph graph;
    graph.frames = profiler.recentFrames();
    graph.windowSeconds = profiler.table().history().windowSeconds();
    // The frame time aimed at: dynamic resolution's target while it steers, else the cap's.
    const int32_t rate = vulkanContext.dynamicResolution ? settings.target_frame_rate : settings.refresh_rate;
    graph.targetMilliseconds = 1000.0 / static_cast<double>(rate);
    return graph;
}

void Engine::advancePhysics(double frameSeconds) {
    physicsWorld.setReportPrinting(controls.switches.physicsDebug);
    stepLoop.advance(frameSeconds, *this, stepsBeforeCapture());
    if (stepLoop.droppedTime() && !toldOfDroppedTime) {
        toldOfDroppedTime = true;
        std::cout << "ENGINE: a frame took longer than " << StepAccumulator::kMaxStepsPerFrame
                  << " physics steps; while frames are that long the game runs slower than real time" << std::endl;
    }
}

void Engine::markStepStart() { physicsWorld.markStepStart(); }

void Engine::runStep(const MovementKeys& keys, float seconds) {
    scene.step(seconds, keys);
    ++stepNumber;
    timeTrial.step(stepNumber, keys);
    physicsWorld.step(seconds);
    // After the step's reports, never inside them, and at the same step on every run.
    scene.removeDestroyed();
    lastShipDistance = shipDistance();
    timeTrial.shipAt(lastShipDistance);
}

MovementKeys Engine::keysForStep() {
    const MovementKeys keys = playback ? playback->next() : controls.heldKeys();
    flightKeys.add(keys);
    return keys;
}

void Engine::beginCommands() {
    // The GPU finished last frame's buffer before it was presented, so it can go without waiting.
    vkFreeCommandBuffers(vulkanContext.device, vulkanContext.commandPool, 1, &commandBuffer);
    VkCommandBufferAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocateInfo.commandPool = vulkanContext.commandPool;
    allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocateInfo.commandBufferCount = 1;
    VORN_FRAME_VK(vkAllocateCommandBuffers(vulkanContext.device, &allocateInfo, &commandBuffer), kUnit);
    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    VORN_FRAME_VK(vkBeginCommandBuffer(commandBuffer, &beginInfo), kUnit);
    profiler.resetMarks(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::FrameStart);
}

std::array<VkClearValue, 2> Engine::sceneClearValues() const {
    return {vulkanContext.clearColor, vulkanContext.clearDepth};
}

void Engine::recordScene() {
    // The sky box after the opaque entities: it lies behind all of them, so the depth test leaves
    // only the pixels they do not cover to shade. Blended entities last, so that everything behind
    // them is there to blend over.
    if (depthPrepass.active(controls.switches)) {
        scene.drawOpaqueDepth(commandBuffer);
    }
    scene.drawOpaque(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::EntitiesDone);
    cubeMaps.drawSkybox(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::SkyBoxDone);
    drawGhost();
    profiler.mark(commandBuffer, FrameMark::GhostDone);
    scene.drawBlended(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::FieldsDone);
    drawPhysicsDebugView();
    // The glow, blurred along y, onto the scene, unless bloom is off or wireframe is on.
    if (bloom.isEnabled() && !controls.switches.wireframe) {
        bloom.recordComposite(commandBuffer, sceneFrame);
    }
    profiler.mark(commandBuffer, FrameMark::CompositeDone);
}

void Engine::beginWindowPass(bool overwritten) {
    const VkExtent2D extent = vulkanContext.extent();
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    // Clearing the window's colour and depth cost a software rasteriser about 0.5 ms.
    beginInfo.renderPass = overwritten ? vornGetOverwritingRenderPass() : vornGetRenderPass();
    beginInfo.framebuffer = vornGetCurrentFramebuffer();
    beginInfo.renderArea = {{0, 0}, extent};
    const std::array<VkClearValue, 2> clears = sceneClearValues();
    beginInfo.clearValueCount = 2;
    beginInfo.pClearValues = clears.data();
    vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    setViewport(extent);
}

void Engine::setViewport(VkExtent2D extent) {
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height), 0.0f,
                              1.0f};
    const VkRect2D scissor{{0, 0}, extent};
    vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
}

void Engine::drawGhost() {
    const GhostFlight* ghost = timeTrial.ghost();
    if (ghost == nullptr) {
        return;
    }
    // Drawn between its steps as the ship is; past the finish it stays there and fades in a second.
    constexpr float kFadeSteps = 60.0f;
    const float fraction = stepLoop.drawFraction();
    const float past = static_cast<float>(stepNumber) + fraction - static_cast<float>(ghost->decidedAt);
    const float opacity = std::clamp(1.0f - past / kFadeSteps, 0.0f, 1.0f);
    const ShipPose pose = ghost->poseAt(stepNumber, fraction);
    EntityTransform transform = ShipBody::transform();
    transform.pose.position = pose.position;
    transform.pose.rotation = pose.rotation;
    // From the camera: the shared uniform record holds the sky box's view by now.
    ghostShip.record(commandBuffer, levelGraphics.ship->gpuGeometry, modelMatrix(transform),
                     playerCamera.viewProjection(), playerCamera.position(), opacity);
}

void Engine::drawPhysicsDebugView() {
    if (!controls.switches.physicsDebug) {
        return;
    }
    // From the camera: the shared uniform record holds the sky box's view by now.
    physicsDebugView.draw(commandBuffer, physicsWorld, playerCamera.viewProjection(), playerCamera.position());
}

void Engine::submitAndWait() {
    VORN_FRAME_VK(vkEndCommandBuffer(commandBuffer), kUnit);

    VkFenceCreateInfo fenceInfo{};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    VkFence fence = VK_NULL_HANDLE;
    VORN_FRAME_VK(vkCreateFence(vulkanContext.device, &fenceInfo, nullptr, &fence), kUnit);

    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &commandBuffer;
    VORN_FRAME_VK(vkQueueSubmit(vornGetQueue(), 1, &submitInfo, fence), kUnit);
    VORN_FRAME_VK(vkWaitForFences(vulkanContext.device, 1, &fence, VK_TRUE, kFrameFenceTimeoutNs), kUnit);
    vkDestroyFence(vulkanContext.device, fence, nullptr);
    VORN_FRAME_VK(vkQueueWaitIdle(vulkanContext.queue), kUnit);
}
