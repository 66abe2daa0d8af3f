#include "FatalErrorExpectations.h"
#include "vulkan/VORNHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Resolving the layout comes before any command is recorded, so no device is needed.
TEST(DrawGpuGeometry, NullLayoutWithAPipelineTheFrameworkDidNotMakeIsTheLookupError) {
    const VkPipeline foreignPipeline = reinterpret_cast<VkPipeline>(uintptr_t{0xf0e1d2c3});
    const GpuGeometry geometry;
    const std::vector<VkDescriptorSet> sets;
    EXPECT_TRUE(reportsFatalError(
        [&] { drawGpuGeometry(foreignPipeline, geometry, sets, VkCommandBuffer{}, VkPipelineLayout{}, 1u); },
        "Couldn't find the VkPipeline passed to vornBindDescriptorSetToPipeline. Is it a valid handle and has it "
        "been created with vornCreateGraphicsPipeline(...)?"));
}

}  // namespace
