/*
 * Gathers what entities need from the engine into one struct, largely as pointers into the engine,
 * which must therefore outlive their use.
 */
#include "app/Engine.h"
#include "entities/EntityEnvironment.h"

EntityEnvironment entityEnvironmentOf(Engine* engine) {
    EntityEnvironment environment;
    environment.context = &engine->vulkanContext;
    environment.brightness = &engine->settings.brightness;
    environment.switches = &engine->controls.switches;
    // These views are handles copied at this call, whereas a later change of brightness shows
    // through its pointer.
    environment.lighting.irradianceCube = engine->cubeMaps.irradianceCube.texture().view;
    environment.lighting.preFilteredCube = engine->cubeMaps.preFilterCube.texture().view;
    environment.lighting.brdfLut = engine->cubeMaps.brdfLut.texture().view;
    environment.lighting.shadowMap = engine->shadowMapping.shadowMapDescriptor;
    environment.prepass = &engine->depthPrepass;
    environment.animationSeconds = &engine->animationSeconds;
    return environment;
}
