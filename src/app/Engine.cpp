#include "app/Engine.h"

#include "Utils.h"
#include "app/TimingOverlay.h"
#include "race/BestFlight.h"
#include "race/RaceHud.h"
#include "replay/ReplayFile.h"
#include "vulkan/CountedDeviceMemory.h"
#include "world/LevelScene.h"

#include <glm/gtc/constants.hpp>

#include <csignal>
#include <iomanip>
#include <iostream>
#include <utility>

namespace {
const char* const kSettingsPath = "assets/settings.ini";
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

/// The frames so far, and the live GPU objects and memory: a count that grows with every new
/// flight or every new size of the window is a leak.
void reportFrameCount(uint64_t frames, double seconds) {
    std::cout << "ENGINE: rendered " << frames << " frames in " << seconds << " s so far" << std::endl;
    const VornLiveResources live = vornCountLiveResources();
    const LiveDeviceMemory own = liveDeviceMemory();
    std::cout << "ENGINE: live GPU objects: " << live.buffers << " buffers, " << live.images << " images, "
              << liveDescriptorSets() << " descriptor sets; " << own.blocks << " memory blocks of the game's own; "
              << live.bytes + own.bytes << " bytes of device memory" << std::endl;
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
                                            settings.target_frame_rate > 0, entityShadingOf(settings)};
                    }),
      hud(window.window, &vulkanContext),
      audio(settings.audio_enabled, AudioLevels{settings.volume, settings.effects_volume, settings.music_volume},
            std::cout),
      simulation(),
      scene(),
      profiler(vulkanContext),
      renderer(vulkanContext, settings, profiler),
      flight(simulation, std::cout, settings.fixed_steps),
      captureQueue(&vulkanContext) {
    // The picture's shape is the swapchain's, which full screen (and a surface that decides its
    // own size) makes differ from the settings'.
    const VkExtent2D extent = vulkanContext.extent();
    playerCamera.setProjection(
        projectionFrom(settings, static_cast<float>(extent.width) / static_cast<float>(extent.height)));
    profiler.keepEveryFrame(settings.report_timings);
    const WindowSize start = window.framebufferSize();
    framebufferSize = {static_cast<uint32_t>(start.width), static_cast<uint32_t>(start.height)};
}

void Engine::replay(KeyRuns runs, const CourseChoice& course) {
    flight.replay(std::move(runs), course);
    hud.setReplay(true);
}

void Engine::raceGhost(KeyRuns runs, const CourseChoice& course, std::string name) {
    ghostRuns = std::move(runs);
    ghostCourse = course;
    ghostName = std::move(name);
}

EntityEnvironment Engine::entityEnvironment() {
    EntityEnvironment environment = renderer.entityEnvironment();
    environment.brightness = &settings.brightness;
    environment.switches = &controls.switches;
    environment.moment = &moment;
    environment.bodies = &simulation;
    environment.camera = &playerCamera;
    environment.mouse = &controls.mouse;
    return environment;
}

void Engine::layOutLevel() {
    // The entities first: the first layout loads the models, whose shapes the bodies are made of.
    spawnLevelEntities(scene, entityEnvironment(), levelGraphics, flight.courseFlown().number);
    simulation.layOut(courseModelsOf(levelGraphics), flight.courseFlown().number);
}

bool Engine::run() {
    const double start = glfwGetTime();
    uint64_t frames = 0;
    std::signal(SIGUSR1, requestFrameCount);
    TimeTrialOptions options;
    options.bestPath = bestFlightPath();
    options.ghostRuns = ghostRuns;
    options.ghostCourse = ghostCourse;
    options.ghostName = ghostName;
    options.ghostShown = settings.ghost;
    flight.start(std::move(options));
    // The test stands at the top, so the frame under way when the window is asked to close is finished.
    while (!glfwWindowShouldClose(window.window)) {
        const FrameEnd end = frame(frames < kWarmUpFrames);
        if (end == FrameEnd::WindowHidden) {
            waitWhileHidden(frames);
        }
        if (end != FrameEnd::Drawn) {
            continue;
        }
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
            reportFrameCount(frames, glfwGetTime() - start);
        }
    }
    std::cout << "ENGINE: rendered " << frames << " frames in " << glfwGetTime() - start << " s" << std::endl;
    std::cout << "ENGINE: at most " << flight.loop().mostStepsInAFrame() << " physics steps in one frame" << std::endl;
    if (settings.report_timings) {
        profiler.printRunReport(std::cout);
    }
    const bool captured = captureQueue.complete();
    if (recordPath.empty()) {
        return captured;
    }
    if (!saveCourseReplay(recordPath, flight.courseFlown(), flight.keys().runs())) {
        return false;
    }
    std::cout << "ENGINE: recorded " << flight.keys().steps() << " physics steps into \"" << recordPath << "\""
              << std::endl;
    return captured;
}

Engine::FrameEnd Engine::frame(bool warmingUp) {
    profiler.beginFrame();
    timer.waitForFrame(1.0 / static_cast<double>(settings.refresh_rate), settings.pacing_sleeps_when_due);
    timer.tick();
    profiler.endPhase(CpuPhase::Wait);
    // Input before the steps, so that every step flies this frame's keys and R and P act first.
    controls.update(timer.delta());
    actOnWindowRequests();
    if (window.hidden()) {
        return FrameEnd::WindowHidden;
    }
    if (surfaceChanged()) {
        recreateSwapchain();
    }
    actOnFlightRequests();
    profiler.endPhase(CpuPhase::Input);
    if (!warmingUp) {
        simulation.world().setReportPrinting(controls.switches.physicsDebug);
        flight.advance(timer.delta(), controls.heldKeys(), captureQueue.stepsBeforeNext(flight.step()));
    }
    profiler.endPhase(CpuPhase::Physics);
    moment = {flight.drawFraction(), flight.animationSeconds(), renderer.sceneFrame().scale};
    scene.update(static_cast<float>(timer.delta()));
    vulkanContext.updateCamera(playerCamera);
    profiler.endPhase(CpuPhase::Scene);
    updateHud();
    profiler.endPhase(CpuPhase::Hud);
    renderer.updateUniforms(scene, playerCamera);
    profiler.endPhase(CpuPhase::Uniforms);

    vornBeginFrame();
    if (!vornFrameAcquired()) {
        // The surface changed between the check above and the acquisition.
        recreateSwapchain();
        vornBeginFrame();
        if (!vornFrameAcquired()) {
            return FrameEnd::NotDrawn;
        }
    }
    profiler.endPhase(CpuPhase::Acquire);
    // Dynamic resolution steers by the GPU's time, so it times every frame.
    profiler.setGpuTiming(controls.switches.timings || settings.report_timings || vulkanContext.dynamicResolution);
    const FrameView view = frameView();
    updateSound(view);
    const VkCommandBuffer commands = renderer.record(scene, view);
    captureQueue.record(commands, flight.step(), flight.loop().stoppedAtLimit(),
                        std::exchange(controls.screenshotRequested, false));
    profiler.endPhase(CpuPhase::Recording);
    renderer.submitAndWait();
    profiler.endPhase(CpuPhase::SubmitAndWait);
    vornEndFrame();
    profiler.endPhase(CpuPhase::Present);
    profiler.endFrame(flight.step(), renderer.sceneFrame().scale);
    // Saving is no part of the frames: the next one is measured from its end. What it reads, the
    // GPU must have finished drawing.
    if (captureQueue.copied()) {
        renderer.waitForFrames();
    }
    if (captureQueue.save()) {
        profiler.leaveOutTimeSinceFrameEnd();
    }
    flight.afterFrame();
    renderer.steerResolution(glfwGetTime(), profiler);
    return FrameEnd::Drawn;
}

void Engine::waitWhileHidden(uint64_t frames) {
    // Nothing to draw into: the flight pauses, and the loop sleeps on the window's events until it
    // is back. The time away is not flown, nor heard.
    flight.pause();
    audio.pauseFlight(true);
    std::cout << "ENGINE: the window is hidden after " << frames << " frames; none is drawn until it is back"
              << std::endl;
    const double since = glfwGetTime();
    while (window.hidden() && !glfwWindowShouldClose(window.window)) {
        glfwWaitEvents();
    }
    std::cout << "ENGINE: the window is back after " << glfwGetTime() - since << " s" << std::endl;
    timer.restart();
    profiler.leaveOutTimeSinceFrameEnd();
}

void Engine::actOnWindowRequests() {
    if (std::exchange(controls.fullScreenRequested, false)) {
        window.toggleFullScreen();
    }
    // A replay's keys need no player.
    if (std::exchange(controls.focusLost, false) && settings.pause_when_unfocused && !flight.replaying()) {
        flight.pause();
    }
}

bool Engine::surfaceChanged() const {
    const WindowSize now = window.framebufferSize();
    return vornSwapchainOutdated() || static_cast<uint32_t>(now.width) != framebufferSize.width ||
           static_cast<uint32_t>(now.height) != framebufferSize.height;
}

void Engine::recreateSwapchain() {
    const double start = glfwGetTime();
    const WindowSize now = window.framebufferSize();
    framebufferSize = {static_cast<uint32_t>(now.width), static_cast<uint32_t>(now.height)};
    // The context waits for the device, and with it for the frames in flight, before it destroys.
    vulkanContext.recreateSwapchain(framebufferSize);
    renderer.resize();
    const VkExtent2D extent = vulkanContext.extent();
    playerCamera.setProjection(
        projectionFrom(settings, static_cast<float>(extent.width) / static_cast<float>(extent.height)));
    std::cout << "ENGINE: the window is now " << extent.width << " x " << extent.height
              << " (its swapchain made anew in " << std::fixed << std::setprecision(1)
              << (glfwGetTime() - start) * 1000.0 << " ms)" << std::defaultfloat << std::setprecision(6) << std::endl;
    // The time it took is not flown, nor counted as a frame's.
    timer.restart();
    profiler.leaveOutTimeSinceFrameEnd();
}

void Engine::actOnFlightRequests() {
    const double start = glfwGetTime();
    if (!flight.act(std::exchange(controls.requests, FlightRequests{}))) {
        return;
    }
    // The course is laid out anew; what draws it is spawned again, with the graphics kept.
    audio.stopFlight();
    flightSounds.reset();
    scene.clear();
    spawnLevelEntities(scene, entityEnvironment(), levelGraphics, simulation.courseNumber());
    playerCamera = PlayerCamera(playerCamera.getProjection());
    controls.mouse.zoom = MouseState().zoom;
    std::cout << "GAME: flying again (the level laid out anew in " << std::fixed << std::setprecision(1)
              << (glfwGetTime() - start) * 1000.0 << " ms)" << std::defaultfloat << std::setprecision(6) << std::endl;
    // The time the new layout took is not flown.
    timer.restart();
}

void Engine::updateHud() {
    const bool timings = controls.switches.timings;
    hud.setTimingRows(timings ? timingOverlayRows(profiler, renderer.sceneFrame().scale) : std::vector<TimingRow>{});
    // The frame time aimed at: dynamic resolution's target while it steers, else the cap's.
    const int32_t aimed = vulkanContext.dynamicResolution ? settings.target_frame_rate : settings.refresh_rate;
    hud.setFrameGraph(timings ? timingOverlayGraph(profiler, aimed) : HudFrameGraph{});
    hud.setRace(raceHudOf(flight.timeTrial(), flight.paused()));
    const Outcome outcome = flight.decision().outcome;
    hud.setWon(outcome == Outcome::Won);
    hud.setLost(outcome == Outcome::Lost);
    hud.setHealth(simulation.shipHealthFraction());
    hud.setMuted(controls.muted);
    hud.update();
}

void Engine::updateSound(const FrameView& view) {
    // The listener is the camera, looking as it looks.
    const glm::mat3 axes = glm::transpose(glm::mat3(playerCamera.getView()));
    audio.setListener(playerCamera.position(), -axes[2], axes[1]);
    audio.setMuted(controls.muted);
    audio.pauseFlight(flight.paused());
    // The frame's steps ran together now, standing for the time since the last frame: each step's
    // sounds start that many steps after the first's, so that every step is heard a frame late.
    const glm::vec3 ship = simulation.shipPosition();
    const std::vector<StepRecord>& steps = flight.stepsThisFrame();
    for (size_t i = 0; i < steps.size(); ++i) {
        for (SoundCue& cue : flightSounds.step(steps[i], ship)) {
            cue.delay = static_cast<float>(static_cast<double>(i) * StepAccumulator::kStepSeconds);
            audio.play(cue);
        }
    }
    audio.setLoop(FlightLoop::Engine, ship, flightSounds.engine().gain, flightSounds.engine().pitch);
    audio.setLoop(FlightLoop::SideHiss, ship, flightSounds.sideHiss().gain, flightSounds.sideHiss().pitch);
    // The ghost hums faintly where it flies, and fades as it does.
    constexpr float kGhostGain = 0.4f;
    audio.setLoop(FlightLoop::Ghost, view.ghost ? view.ghost->pose.position : ship,
                  view.ghost ? kGhostGain * view.ghost->opacity : 0.0f, 1.0f);
}

FrameView Engine::frameView() {
    FrameView view;
    view.switches = &controls.switches;
    view.camera = &playerCamera;
    view.physics = controls.switches.physicsDebug ? &simulation.world() : nullptr;
    view.hud = &hud;
    if (const GhostFlight* ghost = flight.timeTrial().ghost()) {
        // Drawn between its steps as the ship is; past the finish it stays there and fades.
        const uint64_t step = flight.step();
        const float fraction = flight.drawFraction();
        view.ghost = GhostInView{&levelGraphics.ship->gpuGeometry, ghost->poseAt(step, fraction),
                                 ghost->opacityAt(step, fraction)};
    }
    return view;
}
