// Image-based lighting: the environment cube with its sky box, and the three maps generated from
// it at start-up (diffuse irradiance, pre-filtered specular, BRDF table) that every entity samples.
#pragma once

#include "passes/BrdfLut.h"
#include "passes/EnvironmentCubemap.h"
#include "passes/GenerationQuality.h"
#include "passes/IrradianceCubemap.h"
#include "passes/PreFilterCubemap.h"

#include <vulkan/vulkan.h>

class VulkanContext;
struct EntityUniforms;

class CubeMaps {
public:
    /// Loads the environment and generates the irradiance cube, the pre-filtered cube and the
    /// BRDF table, in this order, each printing how long it took.
    explicit CubeMaps(VulkanContext* context, GenerationQuality quality = GenerationQuality::Fast);
    /// Tears down the BRDF table, the pre-filtered cube, the irradiance cube and then the
    /// environment (the members' reverse order), each announcing itself first.
    ~CubeMaps();
    CubeMaps(const CubeMaps&) = delete;
    CubeMaps& operator=(const CubeMaps&) = delete;

    /// Once per frame, after the entities have copied the shared record: turns it into the sky
    /// box's record and uploads it.
    void updateSkybox(EntityUniforms* uniforms);
    /// First in the main render pass, before the entities.
    void drawSkybox(VkCommandBuffer commandBuffer);

    // Declaration order is construction order; destruction runs in reverse.
    EnvironmentCubemap environmentCube;
    IrradianceCubemap irradianceCube;
    PreFilterCubemap preFilterCube;
    BrdfLut brdfLut;
};
