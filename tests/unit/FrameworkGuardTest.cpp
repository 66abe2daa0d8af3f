// Framework operations without vornInitFramework: each one reports the fatal error it is meant to,
// before touching Vulkan (no device exists in this test program).
#include "DdsFileBuilder.h"
#include "FatalErrorExpectations.h"
#include "TempFile.h"
#include "Utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Makes a handle that is not null but names no Vulkan object. It suits only calls that fail before
// they hand it to Vulkan, as a driver given such a value has undefined behaviour.
template <typename Handle>
Handle fakeHandle() {
    return reinterpret_cast<Handle>(uintptr_t{0x5a5a0});
}

// Two texts for the same state: creating, recording and drawing calls point to a missing
// initialisation, destroying calls to a teardown that came too early. A new case has to expect the
// one for its kind.
const std::string kNotInitialized = "Framework not initialized. Ensure to invoke vornInitFramework beforehand!";
const std::string kDestroyed = "Framework not initialized. Ensure to not invoke vornDestroyFramework beforehand!";

struct GuardedCall {
    const char* name;
    // Held as a function so that the call runs inside reportsFatalError, and not while the table
    // of cases is being built.
    std::function<void()> call;
    std::string message;
};

class UninitializedFrameworkTest : public testing::TestWithParam<GuardedCall> {};

// The first check states the precondition: a test in this program that left the framework
// initialised would let the calls past their guards and on to Vulkan with made-up handles.
TEST_P(UninitializedFrameworkTest, ReportsFatalError) {
    EXPECT_FALSE(vornIsFrameworkInitialized());
    EXPECT_TRUE(reportsFatalError(GetParam().call, GetParam().message));
}

// At namespace scope it has static storage, so the lambdas below can take its address without
// capturing it. The size of 4 passed with it is its size in bytes.
const uint32_t kData = 7;

// Each entry pairs one operation with its full expected text, and its name becomes part of the
// test's name, so names must be unique and made of letters, digits or underscores. Overloads get
// an entry of their own, since each could lose its guard separately.
INSTANTIATE_TEST_SUITE_P(
    Operations, UninitializedFrameworkTest,
    testing::Values(
        GuardedCall{"CreateBuffer", [] { vornCreateHostCoherentBufferWithBackingMemory(64, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT); },
                    kNotInitialized},
        GuardedCall{"CopyIntoBuffer", [] { vornCopyDataIntoHostCoherentBuffer(fakeHandle<VkBuffer>(), &kData, 4); },
                    kNotInitialized},
        GuardedCall{"CreateImage",
                    [] { vornCreateImageWithBackingMemory(4, 4, VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_USAGE_SAMPLED_BIT); },
                    kNotInitialized},
        GuardedCall{"CreateImageWithLayers",
                    [] {
                        // The arguments suit a cube map, with a square extent and six layers, so
                        // that the missing framework is the one thing left to report.
                        vornCreateImageWithBackingMemory(4, 4, VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_USAGE_SAMPLED_BIT, 6,
                                                         VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT);
                    },
                    kNotInitialized},
        GuardedCall{"CreatePipeline", [] { vornCreateGraphicsPipeline(VornGraphicsPipelineConfig{}); }, kNotInitialized},
        GuardedCall{"BeginFrame", [] { vornBeginFrame(); }, kNotInitialized},
        GuardedCall{"EndFrame", [] { vornEndFrame(); }, kNotInitialized},
        GuardedCall{"StartRecording", [] { vornStartRecordingCommands(); }, kNotInitialized},
        GuardedCall{"EndRecording", [] { vornEndRecordingCommands(); }, kNotInitialized},
        GuardedCall{"BindDescriptorSet",
                    [] { vornBindDescriptorSetToPipeline(fakeHandle<VkDescriptorSet>(), fakeHandle<VkPipeline>()); },
                    kNotInitialized},
        GuardedCall{"DrawBuiltInMesh", [] { vornDrawBuiltInMesh(); }, kNotInitialized},
        GuardedCall{"DrawBuiltInMeshWithPipeline", [] { vornDrawBuiltInMesh(fakeHandle<VkPipeline>()); },
                    kNotInitialized},
        GuardedCall{"DrawBuiltInMeshWithSet",
                    [] { vornDrawBuiltInMesh(fakeHandle<VkPipeline>(), fakeHandle<VkDescriptorSet>()); },
                    kNotInitialized},
        GuardedCall{"CreateShaderStage", [] { vornCreateShaderStage(&kData, 4, VK_SHADER_STAGE_VERTEX_BIT); },
                    kNotInitialized},
        GuardedCall{"DestroyBuffer", [] { vornDestroyHostCoherentBufferAndItsBackingMemory(fakeHandle<VkBuffer>()); },
                    kDestroyed},
        GuardedCall{"DestroyImage", [] { vornDestroyImageAndItsBackingMemory(fakeHandle<VkImage>()); }, kDestroyed},
        GuardedCall{"DestroyPipeline", [] { vornDestroyGraphicsPipeline(fakeHandle<VkPipeline>()); }, kDestroyed},
        // Not guarded by the flag, but with nothing to work on.
        GuardedCall{"GetCurrentCommandBuffer", [] { vornGetCurrentCommandBuffer(); },
                    "There are no command buffers. Have you called vornStartRecordingCommands beforehand?"},
        GuardedCall{"GetPipelineLayout", [] { vornGetPipelineLayout(fakeHandle<VkPipeline>()); },
                    "Couldn't find the VkPipeline passed to vornBindDescriptorSetToPipeline. Is it a valid handle and "
                    "has it been created with vornCreateGraphicsPipeline(...)?"},
        GuardedCall{"LoadMissingShader", [] { vornLoadShaderFromFile("missing.vert", VK_SHADER_STAGE_VERTEX_BIT); },
                    "Unable to load file[missing.vert]."}),
    [](const testing::TestParamInfo<GuardedCall>& info) { return std::string(info.param.name); });

// A plain TEST can share this name because the parameterised suite is registered under its prefix,
// as Operations/UninitializedFrameworkTest.
TEST(UninitializedFrameworkTest, DdsStagingBufferNeedsTheFramework) {
    const TempDir folder;
    // A real file is written first, so the error expected is the one about the framework and not
    // one about an unreadable path as in LoadMissingShader. The string has to stay alive until the
    // call, which gets a pointer into it.
    const std::string path = DdsFileBuilder("DXT1").extent(8, 8).writeTo((folder.path / "a.dds").string());
    EXPECT_TRUE(reportsFatalError([&] { vornLoadDdsImageIntoHostCoherentBuffer(path.c_str()); }, kNotInitialized));
}

// These errors are checked with a different helper from the guarded operations above. With no
// framebuffers even index 0 is out of range, so the bounds check must also refuse an index equal
// to the count. The current framebuffer gives the same text, which shows that its index is 0
// before a frame has begun.
TEST(UninitializedFrameworkTest, AccessorsUseTheShortReport) {
    EXPECT_TRUE(reportsAccessorError([] { vornGetQueue(); }, "VkQueue is not initialized!"));
    EXPECT_TRUE(reportsAccessorError([] { vornGetFramebuffer(0); },
                                     "The given index[0] is larger than the number of available framebuffers[0]"));
    EXPECT_TRUE(reportsAccessorError([] { vornGetCurrentFramebuffer(); },
                                     "The given index[0] is larger than the number of available framebuffers[0]"));
}

}  // namespace
