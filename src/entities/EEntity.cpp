/*
 * Draws one instance of a model with Vulkan. The constructor adopts or loads the shared model and
 * textures and points the entity's two descriptor sets at them, so that drawing only has to choose
 * a set and a pipeline. updateUniforms fills the one uniform buffer both sets read. drawDepth and
 * draw put the same question to the depth pre-pass, so within a frame they must see the same
 * switches; drawWithPipeline serves passes that bring their own pipeline.
 */
#include "entities/EEntity.h"

#include "Utils.h"
#include "core/Controls.h"
#include "passes/DepthPrepass.h"
#include "vulkan/EntityUniforms.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"

#include <chrono>
#include <iostream>
#include <utility>

namespace {

// Must agree with the main set's layout: the write below names this binding alone and runs on from
// it.
constexpr uint32_t kFirstTextureBinding = 3;
// Albedo, normal, material, emission; three lighting maps; the shadow map.
constexpr uint32_t kTextureBindingCount = 8;

}  // namespace

// The static start is set by the first call, which therefore returns about 0, and all callers
// share that one clock.
float secondsSinceFirstUniformUpdate() {
    static const auto start = std::chrono::high_resolution_clock::now();
    return std::chrono::duration<float>(std::chrono::high_resolution_clock::now() - start).count();
}

// The environment is copied, but what it points to is not: the context, the switches and the rest
// must outlive the entity.
EEntity::EEntity(const EntityEnvironment& environment, std::string modelPath, TexturePaths texturePaths,
                 const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics)
    : modelPath(std::move(modelPath)),
      texturePaths(std::move(texturePaths)),
      environment(environment),
      gpuResources(environment.context),
      graphics(std::move(sharedGraphics)),
      transform(transform) {
    if (!graphics) {
        // The `this->` is needed: the parameters of the same names have been moved from, and only
        // the members still hold the paths.
        graphics = createSharedGraphics(environment.context, this->modelPath, this->texturePaths);
    }
    std::cout << "ENGINE: created EEntity object with model \"" << this->modelPath << "\" (instance "
              << graphics.use_count() << ")" << std::endl;
    // Comes last because the sets take the image views of the graphics adopted or loaded above.
    writeDescriptorSets();
}

EEntity::~EEntity() {
    std::cout << "ENGINE: destroying EEntity object with model \"" << modelPath << "\"" << std::endl;
    // The members go in reverse order: the shared graphics (the last owner frees them), then the
    // uniform buffer and descriptor sets.
}

// The sets refer to the buffers and views without copying them, so new uniform contents need no
// new write, but the images must live as long as the sets are in use.
void EEntity::writeDescriptorSets() {
    VulkanContext* context = environment.context;
    writeUniformBufferDescriptors(context->device, gpuResources.mainSet, gpuResources.uniformBuffer,
                                  context->lightUniforms.lightBuffer, context->lightUniforms.parametersBuffer);

    const auto sampled = [context](VkImageView view) {
        return VkDescriptorImageInfo{context->textureSampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    };
    const auto material = [context](VkImageView view) {
        return VkDescriptorImageInfo{context->materialSampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    };
    const EntityLighting& lighting = environment.lighting;
    // The order is the binding order: albedo at index 0 goes to binding 3, the irradiance cube at
    // index 4 to binding 7, the shadow map at index 7 to binding 10. The shadow map brings its own
    // sampler and layout.
    const VkDescriptorImageInfo images[kTextureBindingCount] = {
        material(graphics->albedo.view),    material(graphics->normal.view),
        material(graphics->material.view),  material(graphics->emission.view),
        sampled(lighting.irradianceCube),  sampled(lighting.preFilteredCube),
        sampled(lighting.brdfLut),         lighting.shadowMap};
    // One write of eight descriptors from binding 3: the update carries over into bindings 4 to 10.
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = gpuResources.mainSet;
    write.dstBinding = kFirstTextureBinding;
    write.dstArrayElement = 0;
    write.descriptorCount = kTextureBindingCount;
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = images;
    vkUpdateDescriptorSets(context->device, 1, &write, 0, nullptr);

    writeUniformBufferDescriptor(context->device, gpuResources.emissiveSet, gpuResources.uniformBuffer);
    const VkDescriptorImageInfo emission = material(graphics->emission.view);
    // The same write is used again for the emissive set; its type and array element still hold,
    // and only the fields that differ are replaced.
    write.dstSet = gpuResources.emissiveSet;
    write.dstBinding = 1;
    write.descriptorCount = 1;
    write.pImageInfo = &emission;
    vkUpdateDescriptorSets(context->device, 1, &write, 0, nullptr);
}

// The record is copied whole, so a field not set here goes to the GPU with the value the caller
// left in it. The normal matrix is derived from the model matrix and must follow it.
void EEntity::updateUniforms(EntityUniforms* uniforms) {
    uniforms->model = modelMatrix(transform);
    uniforms->normalMatrix = normalMatrix(uniforms->model);
    uniforms->entityColor = entityColor;
    uniforms->brightness = *environment.brightness;
    uniforms->time = environment.moment ? environment.moment->animationSeconds : secondsSinceFirstUniformUpdate();
    environment.context->writeUniforms(gpuResources.uniformBuffer, uniforms, sizeof(EntityUniforms));
}

void EEntity::drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                               bool emissivePass) {
    // The caller's layout has to match the set chosen here, which holds only the uniforms and the
    // emission map when `emissivePass` is true.
    const VkDescriptorSet set = emissivePass ? gpuResources.emissiveSet : gpuResources.mainSet;
    drawGpuGeometry(pipeline, layout, graphics->gpuGeometry, set, 1, commandBuffer);
}

VkPipeline EEntity::selectedPipeline() const {
    const RenderSwitches& switches = *environment.switches;
    return environment.context->entityPipeline(switches.wireframe, switches.cullMode);
}

void EEntity::draw(VkCommandBuffer commandBuffer) {
    DepthPrepass* prepass = environment.prepass;
    // With the pre-pass active, its shading pipeline takes the same cull mode as drawDepth, so
    // that it shades the triangles whose depth was laid down. The wireframe switch is not passed
    // on this path.
    if (prepass != nullptr && prepass->active(*environment.switches)) {
        drawGpuGeometry(prepass->shadingPipeline(environment.switches->cullMode), prepass->layout,
                        graphics->gpuGeometry, gpuResources.mainSet, 1, commandBuffer);
        return;
    }
    drawGpuGeometry(selectedPipeline(), graphics->gpuGeometry, gpuResources.mainSet, 1, commandBuffer);
}

void EEntity::drawDepth(VkCommandBuffer commandBuffer) {
    DepthPrepass* prepass = environment.prepass;
    if (prepass != nullptr && prepass->active(*environment.switches)) {
        drawGpuGeometry(prepass->depthPipeline(environment.switches->cullMode), prepass->layout,
                        graphics->gpuGeometry, gpuResources.mainSet, 1, commandBuffer);
    }
}
