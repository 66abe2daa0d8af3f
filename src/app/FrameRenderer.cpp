#include "app/FrameRenderer.h"

#include "Utils.h"
#include "camera/Camera.h"
#include "core/Controls.h"
#include "bodies/DynamicBodies.h"
#include "hud/Hud.h"
#include "passes/IrradianceHarmonics.h"
#include "vulkan/ViewportAndScissor.h"
#include "vulkan/Vulkan.h"
#include "world/Scene.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <iostream>

namespace {
// Far more than a frame writes: 27 entities' records, the sky box's, the light, the ship's
// tessellation and the glow's blocks come to under 10 KiB.
constexpr VkDeviceSize kUploadCapacity = 256 * 1024;
}  // namespace

FrameRenderer::FrameRenderer(VulkanContext& context, const Settings& settings, FrameProfiler& profiler)
    : context(context),
      profiler(profiler),
      cubeMaps(&context),
      bloom(&context, static_cast<uint32_t>(settings.bloom_resolution_divisor)),
      forceField(&context),
      ghostShip(&context),
      frameSlots{FrameSlot(context.device, context.queueFamilyIndex), FrameSlot(context.device, context.queueFamilyIndex)},
      uploads(context, kUploadCapacity),
      shadowMapping(&context, static_cast<uint32_t>(settings.shadow_map_size)),
      tessellation(&context, shadowMapping.lightUniformBuffer.descriptor, shadowMapping.shadowMapDescriptor),
      physicsDebugView(&context),
      depthPrepass(&context, settings.depth_prepass),
      sceneTarget(&context, bloom),
      resolution(settings.min_render_scale, settings.render_scale, settings.target_frame_rate),
      scene(context.largestSceneFrame()) {
    profiler.setPassOrder(bloom.emissionInScenePass() ? PassOrder::EmissionInScenePass
                                                      : PassOrder::EmissionPassFirst);
    if (context.dynamicResolution) {
        scene = context.sceneFrameAt(resolution.scale());
        std::cout << "ENGINE: render scale " << resolution.scale() << " to begin with (between "
                  << resolution.floor() << " and " << resolution.ceiling() << ", for " << settings.target_frame_rate
                  << " frames per second)" << std::endl;
    }
    applyIrradianceSh(context, cubeMaps.irradianceCube);
    // The entities' usual pipeline before the first frame, so that a broken entity shader stops the
    // game here; with the pre-pass, its pipelines have compiled the same shaders already.
    if (!depthPrepass.built()) {
        context.entityPipeline(false, 0);
    }
}

EntityEnvironment FrameRenderer::entityEnvironment() {
    EntityEnvironment environment;
    environment.context = &context;
    environment.lighting.irradianceCube = cubeMaps.irradianceCube.texture().view;
    environment.lighting.preFilteredCube = cubeMaps.preFilterCube.texture().view;
    environment.lighting.brdfLut = cubeMaps.brdfLut.texture().view;
    environment.lighting.shadowMap = shadowMapping.entityShadowMapDescriptor();
    environment.prepass = &depthPrepass;
    environment.tessellation = &tessellation;
    environment.forceField = &forceField;
    return environment;
}

void FrameRenderer::updateUniforms(Scene& entities, const PlayerCamera& camera) {
    // The slot's last frame finished before the frame before this one was submitted.
    uploads.begin(currentSlot);
    entities.updateUniforms(&context.entityUniforms);
    cubeMaps.updateSkybox(&context.entityUniforms);
    bloom.spaceTapsForScene(scene);
    bloom.uploadBlurUniforms();
    // The shadowed region follows the camera's focus along the course, in jumps: the light stays
    // put while the focus is well inside the map, so the station's depth is kept between jumps.
    shadowMapping.updateLight(context.lightUniforms.lightDirection(), glm::vec3(camera.target().x, 0.0f, 0.0f));
    context.lightUniforms.setLightMatrix(shadowMapping.lightMatrix, context);
}

VkCommandBuffer FrameRenderer::record(Scene& entities, const FrameView& view) {
    beginCommands();
    shadowMapping.recordPass(commandBuffer, entities.generation(), [this, &entities](ShadowCasters casters) {
        entities.drawShadowCasters(commandBuffer, shadowMapping.shadowPipelineLayout, shadowMapping.shadowPipeline,
                                   casters);
    });
    profiler.mark(commandBuffer, FrameMark::ShadowDone);
    const bool emissionInScenePass = bloom.emissionInScenePass();
    if (!emissionInScenePass) {
        // Every entity drawn once more, for its emission alone.
        bloom.recordEmission(commandBuffer, scene, [this, &entities](VkPipelineLayout layout, VkPipeline pipeline) {
            entities.drawWithPipeline(commandBuffer, layout, pipeline, true, false);
        });
        profiler.mark(commandBuffer, FrameMark::EmissionDone);
        bloom.recordBlur(commandBuffer, scene);
        profiler.mark(commandBuffer, FrameMark::BlurDone);
    }
    if (sceneTarget.active()) {
        // Below the window's resolution: the scene in a target of its own, then enlarged onto the
        // window's pass, which covers every pixel, so nothing there is cleared first.
        sceneTarget.begin(commandBuffer, sceneClearValues().data());
        setViewportAndScissor(commandBuffer, scene.extent);
        recordScene(entities, view);
        vkCmdEndRenderPass(commandBuffer);
        // The emission the scene's pass wrote, blurred, and added as the scene is enlarged; the
        // wireframe view leaves the glow out, so it is not blurred either.
        const bool glow = emissionInScenePass && !view.switches->wireframe;
        if (glow) {
            bloom.recordBlurOfSceneEmission(commandBuffer, scene);
        }
        if (emissionInScenePass) {
            profiler.mark(commandBuffer, FrameMark::BlurDone);
        }
        beginWindowPass(true);
        sceneTarget.drawEnlarged(commandBuffer, scene, glow);
    } else {
        beginWindowPass();
        recordScene(entities, view);
    }
    profiler.mark(commandBuffer, FrameMark::UpscaleDone);
    // At the window's full resolution, over the scene.
    view.hud->draw(commandBuffer);
    vkCmdEndRenderPass(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::MainDone);
    return commandBuffer;
}

void FrameRenderer::beginCommands() {
    commandBuffer = frameSlots[currentSlot].begin();
    profiler.resetMarks(commandBuffer, currentSlot);
    // Before anything reads them: the uniforms this frame wrote, into place.
    uploads.record(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::FrameStart);
}

std::array<VkClearValue, 2> FrameRenderer::sceneClearValues() const { return {context.clearColor, context.clearDepth}; }

void FrameRenderer::recordScene(Scene& entities, const FrameView& view) {
    const RenderSwitches& switches = *view.switches;
    // The sky box after the opaque entities: it lies behind all of them, so the depth test leaves
    // only the pixels they do not cover to shade. Blended entities last, so that everything behind
    // them is there to blend over.
    if (depthPrepass.active(switches)) {
        entities.drawOpaqueDepth(commandBuffer);
    }
    entities.drawOpaque(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::EntitiesDone);
    cubeMaps.drawSkybox(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::SkyBoxDone);
    if (view.ghost) {
        // Drawn between its steps as the ship is, from the camera.
        EntityTransform transform = ShipBody::transform();
        transform.pose.position = view.ghost->pose.position;
        transform.pose.rotation = view.ghost->pose.rotation;
        ghostShip.record(commandBuffer, *view.ghost->mesh, modelMatrix(transform), view.camera->viewProjection(),
                         view.camera->position(), view.ghost->opacity);
    }
    profiler.mark(commandBuffer, FrameMark::GhostDone);
    entities.drawBlended(commandBuffer);
    profiler.mark(commandBuffer, FrameMark::FieldsDone);
    if (view.physics != nullptr) {
        physicsDebugView.draw(commandBuffer, *view.physics, view.camera->viewProjection(), view.camera->position(),
                              currentSlot);
    }
    // The glow, blurred along y, onto the scene, unless wireframe is on; where the scene's pass
    // writes the emission, the enlargement adds the glow once it is blurred, after this pass.
    if (bloom.emissionInScenePass()) {
        return;
    }
    if (!switches.wireframe) {
        bloom.recordComposite(commandBuffer, scene);
    }
    profiler.mark(commandBuffer, FrameMark::CompositeDone);
}

void FrameRenderer::beginWindowPass(bool overwritten) {
    const VkExtent2D extent = context.extent();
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
    setViewportAndScissor(commandBuffer, extent);
}

void FrameRenderer::submitAndWait() {
    frameSlots[currentSlot].submit(vornGetQueue());
    // The next frame writes the other slot's staging memory and its buffers of its own: the frame
    // that last used them must be done.
    currentSlot = (currentSlot + 1) % kFramesInFlight;
    frameSlots[currentSlot].wait();
    profiler.slotFinished(currentSlot);
}

void FrameRenderer::waitForFrames() {
    for (uint32_t slot = 0; slot < kFramesInFlight; ++slot) {
        frameSlots[slot].wait();
    }
}

void FrameRenderer::resize() {
    waitForFrames();
    // The scene's target reads the glow's targets, which go first.
    bloom.resize();
    sceneTarget.resize();
    scene = context.dynamicResolution ? context.sceneFrameAt(scene.scale) : context.largestSceneFrame();
}

void FrameRenderer::steerResolution(double now, const FrameProfiler& timings) {
    if (!context.dynamicResolution) {
        return;
    }
    const float before = scene.scale;
    const double gpu = timings.lastGpuMilliseconds();
    const float scale = resolution.frame(now, gpu, timings.lastFrameMilliseconds() - gpu);
    if (scale != before) {
        scene = context.sceneFrameAt(scale);
        std::cout << "ENGINE: render scale " << scale << " (the GPU took " << std::fixed << std::setprecision(1)
                  << gpu << " ms of the last frame)" << std::defaultfloat << std::setprecision(6) << std::endl;
    }
}
