// Pipelines from GLSL files: where the files are found, what a broken one does, and the layouts
// the framework keeps per pipeline.
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace vorn::test {
namespace {

// Each test writes small GLSL sources into a throwaway working directory, builds a pipeline from
// bare file names and compares the captured output with the expected report lines. The fixture
// makes that directory current, so the relative paths in writeShader and in the framework's lookup
// both resolve inside it. expectReportLine returns the index after the line it checked, so calls
// chain through the output in print order. Pipelines a test creates must be destroyed in its body,
// before TearDown shuts the fixture down.
const char* const kVertexShader =
    "#version 450\nlayout(location = 0) in vec3 position;\nvoid main() { gl_Position = vec4(position, 1); }\n";
const char* const kFragmentShader =
    "#version 450\nlayout(location = 0) out vec4 color;\nvoid main() { color = vec4(0, 1, 0, 1); }\n";
// The assignment has no right-hand side, so parsing fails whichever stage the text is used for.
const char* const kBrokenShader = "#version 450\nvoid main() { color = ; }\n";

/// Runs in a temporary folder with empty "assets/shader" and "assets/shader_vk" folders.
class ShaderPipelineTest : public InitializedFrameworkTest {
protected:
    void SetUp() override {
        InitializedFrameworkTest::SetUp();
        previousDirectory = std::filesystem::current_path();
        // The random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() / ("vorn-shaders-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder / "assets/shader");
        std::filesystem::create_directories(folder / "assets/shader_vk");
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // Leave the folder before deleting it: some platforms refuse to remove the current
        // directory, and later relative paths need one that exists.
        std::filesystem::current_path(previousDirectory);
        std::filesystem::remove_all(folder);
        InitializedFrameworkTest::TearDown();
    }

    static void writeShader(const std::string& relativePath, const char* source) {
        // The temporary stream closes at the end of this statement, so the source is on disk
        // before a pipeline is built from it. The parent folder must already exist.
        std::ofstream(relativePath) << source;
    }

    static VornGraphicsPipelineConfig pipelineConfig(const char* vertexShader, const char* fragmentShader) {
        VornGraphicsPipelineConfig config;
        config.vertexShader = vertexShader;
        config.fragmentShader = fragmentShader;
        // One tightly packed vec3 per vertex: 3 floats of 4 bytes give the stride of 12. The
        // attribute below feeds it to location 0, as kVertexShader declares.
        config.vertexBindings = {{0, 12, VK_VERTEX_INPUT_RATE_VERTEX}};
        config.vertexAttributes = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0}};
        return config;
    }

    /// Expects `line` + " (in Utils at line #<n>)" at `at` in `output`; returns the index after it.
    static size_t expectReportLine(const std::string& output, size_t at, const std::string& line) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_EQ(output.compare(at, line.size(), line), 0) << "expected at " << at << ": " << line << "\nin:\n" << output;
        const std::string unit = " (in Utils at line #";
        EXPECT_EQ(output.compare(at + line.size(), unit.size(), unit), 0) << output;
        // The line number itself is not compared, so edits to Utils don't break the tests. With
        // the closing parenthesis at index 80, the result is 82, the first character of the next
        // report.
        const size_t end = output.find(")\n", at);
        return end == std::string::npos ? output.size() : end + 2;
    }

    std::filesystem::path previousDirectory;
    std::filesystem::path folder;
};

TEST_F(ShaderPipelineTest, FilesOnlyInShaderFolderLoadWithInfoLines) {
    writeShader("assets/shader/plain.vert", kVertexShader);
    writeShader("assets/shader/plain.frag", kFragmentShader);
    VkPipeline pipeline = VK_NULL_HANDLE;
    const std::string output =
        captureStdout([&] { pipeline = vornCreateGraphicsPipeline(pipelineConfig("plain.vert", "plain.frag")); });
    // Stops here on a null handle, so the steps below only run with a real pipeline.
    ASSERT_NE(pipeline, VK_NULL_HANDLE);
    size_t at = expectReportLine(output, 0, "INFO: Loading shader file from path[assets/shader/plain.vert].");
    at = expectReportLine(output, at, "INFO: Loading shader file from path[assets/shader/plain.frag].");
    // Reaching the end of the output shows that nothing was printed besides the two lines.
    EXPECT_EQ(at, output.size()) << output;
    vornDestroyGraphicsPipeline(pipeline);
}

TEST_F(ShaderPipelineTest, ShaderVkFolderWinsWithAWarning) {
    // Only the shader_vk copies compile, so a pipeline proves which ones were taken.
    writeShader("assets/shader_vk/both.vert", kVertexShader);
    writeShader("assets/shader/both.vert", kBrokenShader);
    writeShader("assets/shader_vk/both.frag", kFragmentShader);
    writeShader("assets/shader/both.frag", kBrokenShader);
    VkPipeline pipeline = VK_NULL_HANDLE;
    const std::string output =
        captureStdout([&] { pipeline = vornCreateGraphicsPipeline(pipelineConfig("both.vert", "both.frag")); });
    ASSERT_NE(pipeline, VK_NULL_HANDLE);
    size_t at = expectReportLine(output, 0,
                                 "WARNING: Loading shader file from path[assets/shader_vk/both.vert], consider storing "
                                 "it in the directory[assets/shader/]!");
    at = expectReportLine(output, at,
                          "WARNING: Loading shader file from path[assets/shader_vk/both.frag], consider storing it in "
                          "the directory[assets/shader/]!");
    EXPECT_EQ(at, output.size()) << output;
    vornDestroyGraphicsPipeline(pipeline);
}

TEST_F(ShaderPipelineTest, FolderNamedLikeTheShaderIsSkipped) {
    // A directory sits at the path that is looked up first, so a check for mere existence would
    // pick it. The INFO line below shows the lookup went on to the file.
    std::filesystem::create_directories("assets/shader_vk/odd.vert");
    writeShader("assets/shader/odd.vert", kVertexShader);
    writeShader("assets/shader/plain.frag", kFragmentShader);
    VkPipeline pipeline = VK_NULL_HANDLE;
    const std::string output =
        captureStdout([&] { pipeline = vornCreateGraphicsPipeline(pipelineConfig("odd.vert", "plain.frag")); });
    ASSERT_NE(pipeline, VK_NULL_HANDLE);
    expectReportLine(output, 0, "INFO: Loading shader file from path[assets/shader/odd.vert].");
    vornDestroyGraphicsPipeline(pipeline);
}

// The vertex module made before the failure is released too: a leak would fail the test at the end.
TEST_F(ShaderPipelineTest, SyntaxErrorPrintsTheParseBlockAndIsFatal) {
    writeShader("assets/shader/plain.vert", kVertexShader);
    writeShader("assets/shader/broken.frag", kBrokenShader);
    std::string output;
    // The returned handle is dropped because the call is expected not to return.
    EXPECT_TRUE(reportsFatalError([] { vornCreateGraphicsPipeline(pipelineConfig("plain.vert", "broken.frag")); },
                                  "glslang_shader_parse failed for assets/shader/broken.frag", &output));
    const size_t at = expectReportLine(output, 0, "INFO: Loading shader file from path[assets/shader/plain.vert].");
    const size_t fragmentLine =
        expectReportLine(output, at, "INFO: Loading shader file from path[assets/shader/broken.frag].");
    const std::string block =
        "\nERROR:   Failed to parse shader[assets/shader/broken.frag] of kind[GLSLANG_STAGE_FRAGMENT]\n         Log[";
    // Position matters as well as text: the block must directly follow the fragment shader's line.
    // It ends at "Log[" because the compiler's own message comes next.
    EXPECT_EQ(output.find(block), fragmentLine) << output;
}

TEST_F(ShaderPipelineTest, PipelineWithoutBindingsHasALayoutThatOutlivesIt) {
    writeShader("assets/shader/plain.vert", kVertexShader);
    writeShader("assets/shader/plain.frag", kFragmentShader);
    VkPipeline pipeline = VK_NULL_HANDLE;
    captureStdout([&] { pipeline = vornCreateGraphicsPipeline(pipelineConfig("plain.vert", "plain.frag")); });
    const VkPipelineLayout layout = vornGetPipelineLayout(pipeline);
    EXPECT_NE(layout, VK_NULL_HANDLE);
    vornDestroyGraphicsPipeline(pipeline);
    // The destroyed handle serves only as a lookup key here.
    EXPECT_EQ(vornGetPipelineLayout(pipeline), layout);
}

}  // namespace
}  // namespace vorn::test
