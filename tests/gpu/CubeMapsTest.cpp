// The whole image-based lighting set-up on the game's own assets: built, used for a frame with
// the sky box, and torn down without a validation message.
#include "GameContextFixture.h"
#include "Utils.h"
#include "passes/CubeMaps.h"
#include "vulkan/EntityUniforms.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vorn::test {
namespace {

using CubeMapsTest = GameContextTest;

// Walks the whole life of the maps in one scope: construction, the sky's uniforms, one recorded
// draw, destruction. `cubeMaps` is a local, so it is destroyed as the body ends, while the
// fixture's context still exists.
TEST_F(CubeMapsTest, BuildsTheThreeMapsDrawsTheSkyAndTearsDown) {
    CubeMaps cubeMaps(context.get());
    EXPECT_NE(cubeMaps.irradianceCube.texture().view, VK_NULL_HANDLE);
    EXPECT_NE(cubeMaps.preFilterCube.texture().view, VK_NULL_HANDLE);
    EXPECT_NE(cubeMaps.brdfLut.texture().view, VK_NULL_HANDLE);

    EntityUniforms& uniforms = context->entityUniforms;
    const glm::mat4 view = glm::lookAt(glm::vec3(3, 2, 1), glm::vec3(0), glm::vec3(0, 1, 0));
    uniforms.viewProjection = vornPerspectiveProjection(1.0f, 1.0f, 0.1f, 100.0f) * view;
    uniforms.model = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7));
    // Works from the camera and model already in `uniforms` and overwrites them there, so both
    // have to be set first.
    cubeMaps.updateSkybox(&uniforms);

    vornBeginFrame();
    submitAndWait([&](VkCommandBuffer commandBuffer) {
        // Vulkan picks clear values by attachment index, so the order has to be that of the render
        // pass: colour at 0, depth at 1.
        const VkClearValue clearValues[] = {context->clearColor, context->clearDepth};
        VkRenderPassBeginInfo beginInfo{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
        beginInfo.renderPass = vornGetRenderPass();
        beginInfo.framebuffer = vornGetCurrentFramebuffer();
        beginInfo.renderArea = {{0, 0}, {static_cast<uint32_t>(width), static_cast<uint32_t>(height)}};
        beginInfo.clearValueCount = 2;
        beginInfo.pClearValues = clearValues;
        vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
        // The sky box's pipeline takes its viewport while recording, as every scene pipeline does.
        const VkViewport viewport{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
        const VkRect2D scissor{{0, 0}, beginInfo.renderArea.extent};
        vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
        vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
        cubeMaps.drawSkybox(commandBuffer);
        vkCmdEndRenderPass(commandBuffer);
    });
    vornEndFrame();
    // The maps are destroyed right after this line, and Vulkan forbids destroying objects that
    // submitted work still uses.
    vkDeviceWaitIdle(context->device);
}

TEST_F(CubeMapsTest, SkyRecordHasAnIdentityModelAndNoCameraTranslation) {
    CubeMaps cubeMaps(context.get());
    EntityUniforms& uniforms = context->entityUniforms;
    // Kept as a separate copy because `updateSkybox` changes the record in place; the checks below
    // need the matrix from before.
    const glm::mat4 viewProjection =
        vornPerspectiveProjection(1.0f, 1.0f, 0.1f, 100.0f) *
        glm::lookAt(glm::vec3(3, 2, 1), glm::vec3(0), glm::vec3(0, 1, 0));
    uniforms.viewProjection = viewProjection;
    uniforms.model = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7));
    // Like the translated model, deliberately not the identity: a record left untouched would fail
    // the checks.
    uniforms.normalMatrix = glm::mat4(2.0f);
    cubeMaps.updateSkybox(&uniforms);

    EXPECT_EQ(uniforms.model, glm::mat4(1.0f));
    EXPECT_EQ(uniforms.normalMatrix, glm::mat4(1.0f));
    // glm matrices are indexed by column. The first three carry the camera's rotation and the
    // projection's scaling, and are expected bit for bit, not within a tolerance.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(uniforms.viewProjection[column], viewProjection[column]) << "column " << column;
    }
    // A point (x, y, z, 1) adds this column once, whatever its position, so the eye at (3, 2, 1)
    // no longer shifts the sky.
    EXPECT_EQ(uniforms.viewProjection[3], glm::vec4(0, 0, 0, 1));
}

}  // namespace
}  // namespace vorn::test
