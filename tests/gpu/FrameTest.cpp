// Frames on a real swapchain of the virtual display: the framework's own recording path, the
// game's path with its own command buffer, and a pipeline with a descriptor set.
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkQueries.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace vorn::test {
namespace {

using FrameTest = FrameworkWithSwapchainTest;

// Draws 2 × images + 2 frames, eight when the swapchain has three images, so there are more frames
// than the count of buffers that may stay alive. Each frame checks the upper bound of images + 1,
// four in that case, and the end checks that the number kept is exactly that.
TEST_F(FrameTest, FrameworkPathKeepsOneCommandBufferPerImagePlusTheNewest) {
    const size_t images = swapchain->images.size();
    ASSERT_GE(images, 3u);
    for (size_t frame = 0; frame < 2 * images + 2; ++frame) {
        EXPECT_GE(vornBeginFrame(), 0.0);
        EXPECT_LT(vornGetCurrentSwapchainImageIndex(), images);
        vornStartRecordingCommands();
        // Read after vornStartRecordingCommands, so the count includes the buffer this frame is
        // recording into; that one is the extra above the one per image.
        EXPECT_LE(vorn::internal::singleUseCommandBufferCount(), images + 1) << "frame " << frame;
        vornDrawBuiltInMesh();
        vornEndRecordingCommands();
        vornEndFrame();
    }
    // The bound in the loop would also hold if buffers were released too early, so the final count
    // must match exactly.
    EXPECT_EQ(vorn::internal::singleUseCommandBufferCount(), images + 1);
}

/// Records a frame the way the game does: its own command buffer in the framework's render pass.
class GameStyleFrames {
public:
    // Makes one pool with one primary buffer, which each recordAndSubmit call records afresh.
    GameStyleFrames() {
        VkCommandPoolCreateInfo poolInfo = {};
        poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        // vkBeginCommandBuffer may implicitly reset a buffer that was recorded before only if its
        // pool has this flag. Without it the second frame would be invalid.
        poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        poolInfo.queueFamilyIndex = gpu().queueFamily;
        expectSuccess(vkCreateCommandPool(gpu().device, &poolInfo, nullptr, &mPool), "vkCreateCommandPool");
        VkCommandBufferAllocateInfo allocation = {};
        allocation.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        allocation.commandPool = mPool;
        allocation.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocation.commandBufferCount = 1;
        expectSuccess(vkAllocateCommandBuffers(gpu().device, &allocation, &mCommandBuffer), "vkAllocateCommandBuffers");
    }
    // Destroying the pool also frees its command buffer. No wait is needed here because
    // recordAndSubmit returns only after the queue is idle.
    ~GameStyleFrames() { vkDestroyCommandPool(gpu().device, mPool, nullptr); }

    // Call it between vornBeginFrame and vornEndFrame: the image index, and with it the clear
    // values and framebuffer, are those of the current frame. The pass draws nothing, but
    // beginning and ending it still carries out the attachments' load operations and layout
    // transitions.
    void recordAndSubmit() {
        VkCommandBufferBeginInfo begin = {};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        expectSuccess(vkBeginCommandBuffer(mCommandBuffer, &begin), "vkBeginCommandBuffer");
        const VornSwapchainFramebufferComposition& entry =
            vornGetSwapchainConfig()->swapchainImages.at(vornGetCurrentSwapchainImageIndex());
        // Vulkan looks up clear values by attachment number, so colour must come first and depth
        // second, as in the framework's render pass.
        const VkClearValue clearValues[] = {entry.colorAttachmentImageDetails.imageClearValue,
                                            entry.depthAttachmentImageDetails.imageClearValue};
        VkRenderPassBeginInfo renderPass = {};
        renderPass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        renderPass.renderPass = vornGetRenderPass();
        renderPass.framebuffer = vornGetCurrentFramebuffer();
        renderPass.renderArea.extent = vornGetSwapchainConfig()->imageExtent;
        renderPass.clearValueCount = 2;
        renderPass.pClearValues = clearValues;
        vkCmdBeginRenderPass(mCommandBuffer, &renderPass, VK_SUBPASS_CONTENTS_INLINE);
        vkCmdEndRenderPass(mCommandBuffer);
        expectSuccess(vkEndCommandBuffer(mCommandBuffer), "vkEndCommandBuffer");

        VkSubmitInfo submit = {};
        submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &mCommandBuffer;
        expectSuccess(vkQueueSubmit(vornGetQueue(), 1, &submit, VK_NULL_HANDLE), "vkQueueSubmit");
        // The submit has no fence, so this wait is what guarantees that the buffer is no longer
        // pending when the next frame records it again or the destructor frees it.
        expectSuccess(vkQueueWaitIdle(vornGetQueue()), "vkQueueWaitIdle");
    }

private:
    VkCommandPool mPool = VK_NULL_HANDLE;
    VkCommandBuffer mCommandBuffer = VK_NULL_HANDLE;
};

// Frames 0 to 10 go through the game's own buffer and frames 11 to 13 through the framework's, so
// the framework first records when eleven frames have already begun and ended without it.
TEST_F(FrameTest, GameStyleFramesThenTheFrameworkPathFromFrameElevenOn) {
    GameStyleFrames game;
    for (int frame = 0; frame < 11; ++frame) {
        vornBeginFrame();
        game.recordAndSubmit();
        vornEndFrame();
    }
    // First use of the framework's own path long after the start.
    for (int frame = 11; frame < 14; ++frame) {
        vornBeginFrame();
        vornStartRecordingCommands();
        vornDrawBuiltInMesh();
        vornEndRecordingCommands();
        vornEndFrame();
    }
    // One buffer for each of the three framework frames; the eleven game frames must add none.
    EXPECT_EQ(vorn::internal::singleUseCommandBufferCount(), 3u);
}

// The pass that loads nothing shares the framework's framebuffers and pipelines: validation
// reports a render pass that is not compatible with the framebuffer or the bound pipeline.
TEST_F(FrameTest, OverwritingPassTakesTheFrameworksFramebuffersAndPipelines) {
    ASSERT_NE(vornGetOverwritingRenderPass(), VK_NULL_HANDLE);
    // If both getters returned the same pass, the loop below would prove nothing about
    // compatibility.
    ASSERT_NE(vornGetOverwritingRenderPass(), vornGetRenderPass());
    for (int frame = 0; frame < 3; ++frame) {
        vornBeginFrame();
        vornStartRecordingCommands();
        const VkCommandBuffer commandBuffer = vornGetCurrentCommandBuffer();
        vornDrawBuiltInMesh();
        // Ends the pass that vornStartRecordingCommands opened, while the command buffer goes on
        // recording. A render pass can't begin inside another, so this has to come before the
        // second one.
        vkCmdEndRenderPass(commandBuffer);
        // A second pass over the same image, as the game's enlargement draws after the scene's.
        VkRenderPassBeginInfo beginInfo = {};
        beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        beginInfo.renderPass = vornGetOverwritingRenderPass();
        beginInfo.framebuffer = vornGetCurrentFramebuffer();
        beginInfo.renderArea.extent = vornGetSwapchainConfig()->imageExtent;
        // No clear values are set, which Vulkan accepts only if no attachment of this pass has a
        // clear load operation. The pass is left open here, because vornEndRecordingCommands ends
        // it as it would the framework's own.
        vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
        vornDrawBuiltInMesh();
        vornEndRecordingCommands();
        vornEndFrame();
    }
}

/// Frames with a pipeline of the test's own GLSL, whose fragment colour comes from a uniform buffer.
class FrameWithDescriptorSetTest : public FrameworkWithSwapchainTest {
protected:
    // The pipeline is given bare shader names, which are looked up under assets/shader relative to
    // the working directory. The test therefore writes its shaders into a fresh folder and makes
    // that the current directory, which holds for the whole process until TearDown puts it back.
    void SetUp() override {
        FrameworkWithSwapchainTest::SetUp();
        previousDirectory = std::filesystem::current_path();
        // The random suffix keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("vorn-frames-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder / "assets/shader");
        std::filesystem::current_path(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the pipeline reads it. Negating y allows for Vulkan's clip space,
        // where y points down, and also reverses the winding that back-face culling sees.
        std::ofstream("assets/shader/tinted.vert")
            << "#version 450\nlayout(location = 0) in vec3 position;\n"
               "void main() { gl_Position = vec4(position.x, -position.y, position.z, 1); }\n";
        // Set 0, binding 0 must agree with the layout binding in the test. The vec4 takes 16
        // bytes, the size of the four floats copied into the buffer.
        std::ofstream("assets/shader/tinted.frag")
            << "#version 450\nlayout(set = 0, binding = 0) uniform Tint { vec4 color; } tint;\n"
               "layout(location = 0) out vec4 color;\nvoid main() { color = tint.color; }\n";
    }
    // Leaves the folder before deleting it, since some platforms refuse to remove the current
    // directory and later tests would otherwise start in one that is gone.
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(folder);
        FrameworkWithSwapchainTest::TearDown();
    }

    std::filesystem::path previousDirectory;
    std::filesystem::path folder;
};

TEST_F(FrameWithDescriptorSetTest, DrawsTheBuiltInMeshWithTheSetBound) {
    // Used twice, for the pipeline's configuration and for the test's own set layout, so that the
    // two definitions can't drift apart.
    const VkDescriptorSetLayoutBinding binding = {0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1, VK_SHADER_STAGE_FRAGMENT_BIT,
                                                  nullptr};
    VornGraphicsPipelineConfig config;
    config.vertexShader = "tinted.vert";
    config.fragmentShader = "tinted.frag";
    // The stride of 12 bytes is three 4-byte floats, one position per vertex with nothing between
    // them.
    config.vertexBindings = {{0, 12, VK_VERTEX_INPUT_RATE_VERTEX}};
    config.vertexAttributes = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0}};
    config.cullMode = VK_CULL_MODE_BACK_BIT;
    config.descriptorSetLayoutBindings = {binding};
    VkPipeline pipeline = VK_NULL_HANDLE;
    // Whatever pipeline creation prints is captured and dropped; the handle comes out through the
    // lambda's reference capture.
    captureStdout([&] { pipeline = vornCreateGraphicsPipeline(config); });

    const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    const VkBuffer uniforms = vornCreateHostCoherentBufferWithBackingMemory(sizeof(tint), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    vornCopyDataIntoHostCoherentBuffer(uniforms, tint, sizeof(tint));

    // A set layout defined like the pipeline's is compatible with it.
    const VkDevice device = gpu().device;
    VkDescriptorSetLayoutCreateInfo layoutInfo = {};
    layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    layoutInfo.bindingCount = 1;
    layoutInfo.pBindings = &binding;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    expectSuccess(vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &setLayout), "vkCreateDescriptorSetLayout");
    const VkDescriptorPoolSize poolSize = {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1};
    VkDescriptorPoolCreateInfo poolInfo = {};
    poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    // Room for exactly one set with one uniform buffer, which is all the test allocates.
    poolInfo.maxSets = 1;
    poolInfo.poolSizeCount = 1;
    poolInfo.pPoolSizes = &poolSize;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    expectSuccess(vkCreateDescriptorPool(device, &poolInfo, nullptr, &pool), "vkCreateDescriptorPool");
    VkDescriptorSetAllocateInfo allocation = {};
    allocation.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    allocation.descriptorPool = pool;
    allocation.descriptorSetCount = 1;
    allocation.pSetLayouts = &setLayout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    expectSuccess(vkAllocateDescriptorSets(device, &allocation, &set), "vkAllocateDescriptorSets");
    const VkDescriptorBufferInfo bufferInfo = {uniforms, 0, sizeof(tint)};
    VkWriteDescriptorSet write = {};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = set;
    write.descriptorCount = 1;
    write.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    write.pBufferInfo = &bufferInfo;
    // The set is written before any command buffer binds it and never changed afterwards, so all
    // three frames can share it.
    vkUpdateDescriptorSets(device, 1, &write, 0, nullptr);

    for (int frame = 0; frame < 3; ++frame) {
        vornBeginFrame();
        vornStartRecordingCommands();
        vornDrawBuiltInMesh(pipeline, set);
        vornDrawBuiltInMesh(pipeline);  // the set stays bound
        vornEndRecordingCommands();
        vornEndFrame();
    }

    // The last frames may still be using the pipeline, the set and the buffer, so nothing is
    // destroyed until the device is idle.
    vkDeviceWaitIdle(device);
    // Frees the set along with the pool.
    vkDestroyDescriptorPool(device, pool, nullptr);
    vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
    vornDestroyHostCoherentBufferAndItsBackingMemory(uniforms);
    vornDestroyGraphicsPipeline(pipeline);
}

TEST_F(FrameTest, BuiltInMeshIsThirtyTwoPatchGridsInsideTheUnitCube) {
    const std::vector<float> positions = vorn::internal::readBuiltInVertices();
    // 32 patches of 4 x 4 vertices make 512, with three floats each.
    ASSERT_EQ(positions.size(), 512u * 3);
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_LE(std::abs(positions[i]), 1.0f) << "coordinate " << i;
        // Every third float is a z. Vulkan clips depth below 0, so z has a tighter lower bound
        // than x and y: index 5, for example, is the z of vertex 1.
        if (i % 3 == 2) {
            EXPECT_GE(positions[i], 0.0f) << "depth of vertex " << i / 3 << " is clipped away";
        }
    }
    const std::vector<uint32_t> indices = vorn::internal::readBuiltInIndices();
    // Each patch has 3 x 3 cells of two triangles, 54 indices, and 32 x 54 = 1728.
    ASSERT_EQ(indices.size(), 1728u);
    // Two triangles per cell of each 4 x 4 patch: (v, v+5, v+4), (v, v+1, v+5).
    const std::vector<uint32_t> firstCells = {0, 5, 4, 0, 1, 5, 1, 6, 5, 1, 2, 6};
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 12), firstCells);
    // The last patch starts at vertex 16 x 31 = 496. Its last cell is in row 2, column 2, so v =
    // 496 + 2 x 4 + 2 = 506, and its far corner v + 5 = 511 is the final vertex.
    const std::vector<uint32_t> lastCell = {16 * 31 + 10, 16 * 31 + 15, 16 * 31 + 14,
                                            16 * 31 + 10, 16 * 31 + 11, 16 * 31 + 15};
    EXPECT_EQ(std::vector<uint32_t>(indices.end() - 6, indices.end()), lastCell);
}

/// Recording errors on a framework without frames (no swapchain needed, fatal errors allowed).
using FrameCommandsTest = InitializedFrameworkTest;

// None of these calls follows vornStartRecordingCommands. The expected texts differ slightly from
// call to call, so each is written out in full.
TEST_F(FrameCommandsTest, RecordingWithoutACommandBufferIsFatal) {
    EXPECT_TRUE(reportsFatalError([] { vornDrawBuiltInMesh(); },
                                  "There are no command buffers to record commands into. Have you called "
                                  "vornStartRecordingCommands beforehand?"));
    EXPECT_TRUE(reportsFatalError(
        [] { vornBindDescriptorSetToPipeline(VK_NULL_HANDLE, VK_NULL_HANDLE); },
        "There are no command buffers to record commands into. Have you called vornStartRecordingCommands() beforehand?"));
    EXPECT_TRUE(reportsFatalError([] { vornEndRecordingCommands(); },
                                  "There are no command buffers which could be recording.Have you called "
                                  "vornStartRecordingCommands beforehand?"));
    EXPECT_TRUE(reportsFatalError([] { vornGetCurrentCommandBuffer(); },
                                  "There are no command buffers. Have you called vornStartRecordingCommands beforehand?"));
}

TEST_F(FrameCommandsTest, BindingForAPipelineOfSomeoneElseIsFatal) {
    // Recording has to be running, or the bind call would stop at the missing command buffer and
    // never get to look up the pipeline.
    vornStartRecordingCommands();
    EXPECT_NE(vornGetCurrentCommandBuffer(), VK_NULL_HANDLE);
    const VkPipeline unknown = reinterpret_cast<VkPipeline>(uintptr_t{0xdead0});
    EXPECT_TRUE(reportsFatalError([&] { vornBindDescriptorSetToPipeline(VK_NULL_HANDLE, unknown); },
                                  "Couldn't find the VkPipeline passed to vornBindDescriptorSetToPipeline. Is it a "
                                  "valid handle and has it been created with vornCreateGraphicsPipeline(...)?"));
}

TEST_F(FrameCommandsTest, AccessorsReadTheState) {
    EXPECT_EQ(vornGetQueue(), gpu().queue);
    ASSERT_EQ(vornGetFramebufferCount(), 3u);
    EXPECT_NE(vornGetFramebuffer(2), VK_NULL_HANDLE);
    // No frame has begun yet, so the current framebuffer is the first one.
    EXPECT_EQ(vornGetCurrentFramebuffer(), vornGetFramebuffer(0));

    const VkPipelineViewportStateCreateInfo viewport = vornGetDefaultViewportState();
    ASSERT_EQ(viewport.viewportCount, 1u);
    ASSERT_EQ(viewport.scissorCount, 1u);
    EXPECT_EQ(viewport.pViewports->width, float(kSize));
    EXPECT_EQ(viewport.pViewports->height, float(kSize));
    EXPECT_EQ(viewport.pViewports->maxDepth, 1.0f);
    EXPECT_EQ(viewport.pScissors->extent.width, kSize);

    // With three framebuffers, index 3 is the first one out of range.
    EXPECT_TRUE(reportsAccessorError([] { vornGetFramebuffer(3); },
                                     "The given index[3] is larger than the number of available framebuffers[3]"));
}

}  // namespace
}  // namespace vorn::test
