/*
 * Builds the environment cube first because both cube generators take its descriptor and cube
 * geometry as constructor arguments, and forwards the two sky-box calls to it.
 */
#include "passes/CubeMaps.h"

CubeMaps::CubeMaps(VulkanContext* context, GenerationQuality quality)
    : environmentCube(context),
      irradianceCube(context, environmentCube.descriptor(), environmentCube.cube(), quality),
      preFilterCube(context, environmentCube.descriptor(), environmentCube.cube(), quality),
      brdfLut(context) {}

CubeMaps::~CubeMaps() = default;

void CubeMaps::updateSkybox(EntityUniforms* uniforms) { environmentCube.updateSkybox(uniforms); }

void CubeMaps::drawSkybox(VkCommandBuffer commandBuffer) { environmentCube.drawSkybox(commandBuffer); }
