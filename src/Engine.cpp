#include "Engine.h"

namespace {
const char* const kSettingsPath = "assets/settings.ini";
}

Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

Engine::Engine()
    : settings(kSettingsPath),
      window(settings),
      controls(window.window),
      timer(),
      hud(),
      scene(this),
      gameEvents(this),
      randomGenerator() {}

void Engine::run() {
    // The test stands at the top, so the frame under way when the window is asked to close is finished.
    while (!glfwWindowShouldClose(window.window)) {
        frame();
    }
}

void Engine::frame() {
    timer.waitForFrame(1.0f / static_cast<float>(settings.refresh_rate));
    timer.tick();
    controls.update();
    scene.update(timer.delta());
}
