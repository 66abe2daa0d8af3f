// The one application object: builds and owns every subsystem, in construction order, and runs the
// frame loop. The work is done by its parts: the flight under way (`SteppedFlight`), the frame's
// picture (`FrameRenderer`) and the captures (`CaptureQueue`).
#pragma once

#include "app/CaptureQueue.h"
#include "app/CommandLine.h"
#include "app/FrameProfiler.h"
#include "app/FrameRenderer.h"
#include "app/SteppedFlight.h"
#include "audio/AudioEngine.h"
#include "audio/FlightSounds.h"
#include "camera/Camera.h"
#include "core/Controls.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "core/Window.h"
#include "entities/EntityEnvironment.h"
#include "hud/Hud.h"
#include "replay/Replay.h"
#include "vulkan/Vulkan.h"
#include "world/CourseSimulation.h"
#include "world/LevelGraphics.h"
#include "world/Scene.h"

#include <filesystem>
#include <string>
#include <vector>

class Engine {
public:
    /// The single engine, built on the first call.
    static Engine& instance();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The ship flies these keys, one per physics step, instead of the keyboard's, on their
    /// course; every flight flies them from the start.
    void replay(KeyRuns runs, const CourseChoice& course);
    /// The flights fly this course (or the settings' when none is given), unless a replay flies.
    void flyCourse(const std::optional<CourseChoice>& course) { flight.chooseCourse(course.value_or(settings.course)); }
    /// The keys of every physics step of the last flight are written to `path` when the game ends.
    void recordTo(std::string path) { recordPath = std::move(path); }
    /// The ghost flies these keys (from the file `name`, of `course`) instead of the best flight's.
    void raceGhost(KeyRuns runs, const CourseChoice& course, std::string name);
    /// Saves the frames of these steps as PNG files, each drawn at exactly its step. False (said)
    /// when the window's pictures cannot be read.
    bool captureSteps(std::vector<StepCapture> captures) { return captureQueue.captureSteps(std::move(captures)); }
    /// F12 saves the window as a PNG into `folder`, where the game was started.
    void saveScreenshotsIn(std::filesystem::path folder) { captureQueue.saveScreenshotsIn(std::move(folder)); }
    /// Lays out the course flown: the ship, the station, two force fields and the containers, as
    /// bodies of the flight's simulation and as the entities that draw them.
    void layOutLevel();

    /// Loads the time trial and runs frames until the window is asked to close; then writes the
    /// recording, if one was asked for. Returns false when that or a capture failed. The level must
    /// be laid out.
    bool run();

private:
    Engine();

    enum class FrameEnd {
        Drawn,
        WindowHidden,  ///< minimised, or without area: nothing to draw into
        NotDrawn,      ///< the swapchain, made anew, still had no image to give
    };
    /// One frame: pace and tick; input, and the window's and the flight's requests acted on; the
    /// physics steps the frame time completes; the entities, HUD and uniforms; then record, submit
    /// and present. A warm-up frame, before the flight begins, takes no step.
    FrameEnd frame(bool warmingUp = false);
    /// While the window is minimised: the flight paused, and the loop asleep on the window's events
    /// until it is back, the time away left out of the frame clock.
    void waitWhileHidden(uint64_t frames);
    /// F11 and Alt+Enter swap window and full screen; a lost focus pauses a flight from the keyboard.
    void actOnWindowRequests();
    /// Whether the window's framebuffer changed size since the swapchain was made, or the
    /// swapchain said it no longer fits its surface.
    bool surfaceChanged() const;
    /// The swapchain and everything sized by the window, made anew at the window's size.
    void recreateSwapchain();
    /// R, P and Enter: a new flight draws the course laid out anew, with the camera where it began.
    void actOnFlightRequests();
    /// The HUD's texts and screens for this frame.
    void updateHud();
    /// What this frame draws besides the entities.
    FrameView frameView();
    /// What the entities use of the engine's parts.
    EntityEnvironment entityEnvironment();
    /// The sounds of the frame's steps, each at its step's place in the frame; the loops, the
    /// listener, the pause and the mute as they stand.
    void updateSound(const FrameView& view);

    // Members in construction order; destruction runs in reverse.
    Settings settings;
    Window window;
    Controls controls;
    Timer timer;
    PlayerCamera playerCamera;
    VulkanContext vulkanContext;
    Hud hud;
    AudioEngine audio;            ///< silent, and says so, without a device
    LevelGraphics levelGraphics;  ///< what the first layout loaded, for every later one
    CourseSimulation simulation;  ///< the flight's bodies, rebuilt for every flight
    Scene scene;                  ///< the entities that draw the bodies
    FrameProfiler profiler;       ///< CPU phases and GPU passes of every frame, for F7 and the report
    FrameRenderer renderer;       ///< the passes and the frame's commands
    SteppedFlight flight;         ///< steps, keys, pause, time trial and outcome
    FrameMoment moment;           ///< the moment this frame shows, for the entities
    FlightSounds flightSounds;    ///< what the flight's steps sound like
    CaptureQueue captureQueue;       ///< before the context goes: screenshots and step captures
    VkExtent2D framebufferSize{};  ///< the window's, when the swapchain was last made
    std::string recordPath;       ///< --record: empty for none
    std::optional<KeyRuns> ghostRuns;  ///< --ghost
    CourseChoice ghostCourse;
    std::string ghostName;
};
