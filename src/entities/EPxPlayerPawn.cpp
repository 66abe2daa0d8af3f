#include "entities/EPxPlayerPawn.h"

#include "core/Controls.h"
#include "core/Engine.h"

#include <glm/glm.hpp>

namespace {
const char* const kModel = "assets/models/spaceship.obj";
const TexturePaths kTextures = {
    "assets/textures/spaceship/spaceship_albedo.dds",    "assets/textures/spaceship/spaceship_normal.dds",
    "assets/textures/spaceship/spaceship_metallic.dds",  "assets/textures/spaceship/spaceship_roughness.dds",
    "assets/textures/spaceship/spaceship_ao.dds",        "assets/textures/spaceship/spaceship_emit.dds"};
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

EPxPlayerPawn::EPxPlayerPawn(Engine* engine)
    : EEntity(engine, kModel, kTextures, EntityTransform::fromLocal(glm::vec3(0.0f), kIdentity, glm::vec3(0.2f)),
              nullptr) {
    entityColor = glm::vec4(1.0f, 0.8f, 0.5f, 2.0f);
}

void EPxPlayerPawn::updateUniforms(EntityUniforms* uniforms) {
    EEntity::updateUniforms(uniforms);
    engine->tessellation.updateUniforms(uniforms, environment.switches->tessellationLevel);
}

void EPxPlayerPawn::draw(VkCommandBuffer commandBuffer) {
    const RenderSwitches& switches = *environment.switches;
    engine->tessellation.recordDraw(graphics->gpuGeometry, gpuResources.mainSet, commandBuffer, switches.passthrough,
                                    switches.wireframe, 1);
}

void EPxPlayerPawn::drawIntoFrameworkCommands() {
    const RenderSwitches& switches = *environment.switches;
    engine->tessellation.recordDraw(graphics->gpuGeometry, gpuResources.mainSet, VK_NULL_HANDLE,
                                    switches.passthrough, switches.wireframe, 1);
}
