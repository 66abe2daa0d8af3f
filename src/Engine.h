// The one application object: owns every subsystem and runs the frame loop.
#pragma once

#include "Controls.h"
#include "GameEvents.h"
#include "Hud.h"
#include "RandomGenerator.h"
#include "Scene.h"
#include "Settings.h"
#include "Timer.h"
#include "Window.h"

class Engine {
public:
    /// The single engine, built on the first call.
    static Engine& instance();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs frames until the window is asked to close.
    void run();
    /// One frame: pace, tick, input, scene.
    void frame();

    // Members in construction order; destruction runs in reverse.
    Settings settings;
    Window window;
    Controls controls;
    Timer timer;
    Hud hud;
    Scene scene;
    GameEvents gameEvents;
    RandomGenerator randomGenerator;

private:
    Engine();
};
