#include "core/Engine.h"
#include "entities/EntityEnvironment.h"

EntityEnvironment entityEnvironmentOf(Engine* engine) {
    EntityEnvironment environment;
    environment.context = &engine->vulkanContext;
    environment.brightness = &engine->settings.brightness;
    environment.switches = &engine->controls.switches;
    return environment;
}
