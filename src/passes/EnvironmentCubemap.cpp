/*
 * Loads six face images into one cube texture and draws it as the sky on a cube model; other
 * passes borrow the texture's descriptor and the uploaded cube. build() makes everything in a
 * fixed order, ending with the descriptor set that ties the uniform buffer, view and sampler
 * together. Each frame updateSkybox() fills that buffer and drawSkybox() records the draw that
 * reads it. release() serves both the destructor and a build that threw, so it copes with a partly
 * made object.
 */
#include "passes/EnvironmentCubemap.h"

#include "Utils.h"
#include "assets/ObjLoader.h"
#include "vulkan/EntityGpuResources.h"
#include "vulkan/EntityUniforms.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

#include <iostream>
#include <string>

namespace {

const char* const kUnit = "CubeMaps";

}  // namespace

EnvironmentCubemap::EnvironmentCubemap(VulkanContext* context) : context(context) {
    try {
        build();
    } catch (...) {
        // A missing face or shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

void EnvironmentCubemap::build() {
    cubeGeometry = loadObjModel("assets/models/cube.obj");
    cubeGpuGeometry = createAndUploadIntoGpuMemory(cubeGeometry);

    // Layers 0 to 5 are Vulkan's cube faces +X, −X, +Y, −Y, +Z, −Z.
    const std::vector<std::string> faces = {
        "assets/textures/cubemap/px.dds", "assets/textures/cubemap/nx.dds", "assets/textures/cubemap/py.dds",
        "assets/textures/cubemap/ny.dds", "assets/textures/cubemap/pz.dds", "assets/textures/cubemap/nz.dds"};
    environment =
        loadDdsTextureLayers(context->device, context->queue, context->commandPool, faces, context->textureUpload);

    environmentSampler = VK_NULL_HANDLE;
    environmentDescriptor = {};
    skyboxUniforms = std::make_unique<EntityGpuResources>(context);
    std::cout << "ENGINE: Creating Environment Cubemap" << std::endl;

    // The order counts: createSkyboxPipeline() fills skyboxBindings, from which createSkyboxSet()
    // makes its layout, and the set also needs the finished sampler.
    createSkyboxPipeline();
    createEnvironmentSampler();
    createSkyboxSet();
}

EnvironmentCubemap::~EnvironmentCubemap() {
    std::cout << "ENGINE: destroying Environment cubemap object" << std::endl;
    release();
}

void EnvironmentCubemap::release() {
    // Frames still in flight may be reading the cube, the texture or the uniform buffer.
    vkDeviceWaitIdle(context->device);
    // The positions buffer stands for the whole upload: when it is null, the geometry is taken as
    // never created.
    if (cubeGpuGeometry.positionsBuffer != VK_NULL_HANDLE) {
        destroyGpuGeometry(cubeGpuGeometry);
        cubeGpuGeometry = GpuGeometry{};
    }
    // The view goes before the image it was made from.
    vkDestroyImageView(context->device, environment.view, nullptr);
    environment.view = VK_NULL_HANDLE;
    if (environment.image != VK_NULL_HANDLE) {
        vornDestroyImageAndItsBackingMemory(environment.image);
        environment.image = VK_NULL_HANDLE;
    }
    vkDestroyDescriptorSetLayout(context->device, skyboxSetLayout, nullptr);
    skyboxSetLayout = VK_NULL_HANDLE;
    vkDestroySampler(context->device, environmentSampler, nullptr);
    environmentSampler = VK_NULL_HANDLE;
    if (skyboxPipeline != VK_NULL_HANDLE) {
        vornDestroyGraphicsPipeline(skyboxPipeline);
        skyboxPipeline = VK_NULL_HANDLE;
    }
    // The set layout is already destroyed here. Vulkan lets a set outlive the layout it was
    // allocated with, as long as the set is not updated again.
    skyboxUniforms.reset();
}

void EnvironmentCubemap::createSkyboxPipeline() {
    // Binding numbers 0 and 3 must agree with the shaders and with the writes in
    // createSkyboxSet().
    skyboxBindings = {
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_VERTEX_BIT, 0),
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                                 VK_SHADER_STAGE_FRAGMENT_BIT, 3)};
    VornGraphicsPipelineConfig config;
    config.vertexShader = "cubemap.vert";
    config.fragmentShader = "cubemap.frag";
    // Positions only: three 4-byte floats give the 12-byte stride, and the one attribute starts at
    // offset 0.
    config.vertexBindings = {{0, 12, VK_VERTEX_INPUT_RATE_VERTEX}};
    config.vertexAttributes = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0}};
    config.polygonMode = VK_POLYGON_MODE_FILL;
    // The eye is inside the cube: its inner (back) faces are the ones to draw.
    config.cullMode = VK_CULL_MODE_FRONT_BIT;
    config.descriptorSetLayoutBindings = skyboxBindings;
    // Set while recording, over the scene's extent that frame.
    config.dynamicViewport = true;
    config.renderPass = context->sceneRenderPass();
    if (context->sceneWritesEmission()) {
        // The sky does not glow: the emission stays black where only the sky is.
        config.laterColorAttachmentWriteMasks = {0};
    }
    skyboxPipeline = vornCreateGraphicsPipeline(config);
}

void EnvironmentCubemap::createEnvironmentSampler() {
    VkSamplerCreateInfo samplerInfo = initializers::samplerCreateInfo();
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.minLod = 0.0f;
    // Far above the last level of any real mip chain (a 4096-texel face has 13 levels, 0 to 12),
    // so the view's own level count is the limit.
    samplerInfo.maxLod = 1000.0f;
    samplerInfo.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
    VORN_REQUIRE_VK(vkCreateSampler(context->device, &samplerInfo, nullptr, &environmentSampler), kUnit);
}

void EnvironmentCubemap::createSkyboxSet() {
    // Built from the same bindings as the pipeline's configuration. Vulkan treats identically
    // defined set layouts as compatible, so a set allocated from this one can be bound with that
    // pipeline.
    const VkDescriptorSetLayoutCreateInfo layoutInfo = initializers::descriptorSetLayoutCreateInfo(skyboxBindings);
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(context->device, &layoutInfo, nullptr, &skyboxSetLayout), kUnit);

    // The holder comes with an entity-layout set of its own; the sky box's set takes its place,
    // so the one it came with goes back to the pool instead of staying allocated unused.
    VORN_REQUIRE_VK(freeDescriptorSets(context->device, context->descriptorPool, 1, &skyboxUniforms->mainSet), kUnit);
    skyboxUniforms->mainSet = allocateDescriptorSet(context->device, context->descriptorPool, skyboxSetLayout);

    // Filled only here, so descriptor() returns usable handles once build() has finished. They
    // stay valid only as long as this object lives.
    environmentDescriptor = {environmentSampler, environment.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    const VkDescriptorBufferInfo uniformInfo{skyboxUniforms->uniformBuffer, 0, VK_WHOLE_SIZE};
    const VkWriteDescriptorSet writes[] = {
        initializers::writeDescriptorSet(skyboxUniforms->mainSet, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 0, &uniformInfo),
        initializers::writeDescriptorSet(skyboxUniforms->mainSet, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 3,
                                         &environmentDescriptor)};
    // The writes point at uniformInfo and environmentDescriptor, which are read during this call;
    // the local one need not outlive it.
    vkUpdateDescriptorSets(context->device, 2, writes, 0, nullptr);
}

// Overwrites the caller's record in place, so whoever needs the real model matrix or camera
// translation must have read them before this call.
void EnvironmentCubemap::updateSkybox(EntityUniforms* uniforms) {
    uniforms->model = glm::mat4(1.0f);
    // glm stores columns, so index 3 is the column multiplied by a position's w. With (0, 0, 0, 1)
    // there it adds nothing to x, y or z, and moving the camera does not shift the sky.
    uniforms->viewProjection[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    uniforms->normalMatrix = glm::transpose(glm::inverse(uniforms->model));
    // The full record is uploaded, so the sky box's buffer must hold at least
    // sizeof(EntityUniforms) bytes.
    context->writeUniforms(skyboxUniforms->uniformBuffer, uniforms, sizeof(EntityUniforms));
}

void EnvironmentCubemap::drawSkybox(VkCommandBuffer commandBuffer) {
    // The set is the one createSkyboxSet() swapped in; an entity-layout set would not match this
    // pipeline's bindings.
    drawGpuGeometry(skyboxPipeline, cubeGpuGeometry, skyboxUniforms->mainSet, 1, commandBuffer);
}
