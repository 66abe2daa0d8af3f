// Run-time GLSL compilation through glslang: SPIR-V out, or the failing step's block and a fatal error.
#include "FatalErrorExpectations.h"
#include "Utils.h"

#include <glslang/Include/glslang_c_interface.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles small GLSL sources at run time and checks the SPIR-V header on success, or the printed
// log and fatal message on failure. This fixture starts glslang before a suite's first test and
// shuts it down after the last; BrokenShaderTest inherits it, so its suite gets the same pair of
// calls. The stage name tests only convert enumerators and therefore do without the fixture.
class GlslCompilerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { glslang_initialize_process(); }
    static void TearDownTestSuite() { glslang_finalize_process(); }
};

TEST_F(GlslCompilerTest, CompilesToSpirv13ForVulkan) {
    const std::string source =
        "#version 450\nlayout(location = 0) in vec3 position;\nvoid main() { gl_Position = vec4(position, 1); }\n";
    std::vector<uint32_t> words;
    const std::string output = captureStdout([&] { words = vornCompileGlslToSpirv(source, "test.vert", GLSLANG_STAGE_VERTEX); });
    // A SPIR-V header is five words long; stopping here keeps the reads of words[0] and words[1]
    // within the vector.
    ASSERT_GE(words.size(), 5u);
    EXPECT_EQ(words[0], 0x07230203u);  // SPIR-V magic
    EXPECT_EQ(words[1], 0x00010300u);  // version 1.3
    // A successful compilation prints nothing.
    EXPECT_EQ(output, "");
}

struct BrokenShader {
    const char* name;
    const char* source;
    glslang_stage_t stage;
    const char* step;     ///< as the block names it
    const char* failure;  ///< the glslang function in the fatal message
};

class BrokenShaderTest : public GlslCompilerTest, public testing::WithParamInterface<BrokenShader> {};

// The fatal message must name the glslang function that failed and the shader. The captured output
// is then searched by position: the step's block first, its debug log next, the fatal error last.
TEST_P(BrokenShaderTest, PrintsTheStepBlockThenFails) {
    const BrokenShader& shader = GetParam();
    const std::string name = std::string("assets/shader/") + shader.name;
    std::string output;
    ASSERT_TRUE(reportsFatalError([&] { vornCompileGlslToSpirv(shader.source, name, shader.stage); },
                                  std::string(shader.failure) + " failed for " + name, &output));

    const std::string block = std::string("\nERROR:   Failed to ") + shader.step + " shader[" + name + "] of kind[" +
                              vornGlslangStageToString(shader.stage) + "]\n         Log[";
    // Position 0 means that nothing, not even another newline, may be printed ahead of the block.
    EXPECT_EQ(output.find(block), 0u) << output;
    const size_t debugLog = output.find("]\n         Debug-Log[");
    ASSERT_NE(debugLog, std::string::npos) << output;
    EXPECT_LT(debugLog, output.find("ERROR: " + std::string(shader.failure))) << output;
}

// Each source passes the steps before the one it is meant to break: #error stops the preprocessor,
// "int x = ;" preprocesses but does not parse, and a shader without main parses but does not link.
// Tests are named after the step, so a second row for the same step would need another naming
// scheme.
INSTANTIATE_TEST_SUITE_P(
    Steps, BrokenShaderTest,
    testing::Values(
        BrokenShader{"preprocess_error.frag", "#version 450\n#error stop here\nvoid main() {}\n", GLSLANG_STAGE_FRAGMENT,
                     "preprocess", "glslang_shader_preprocess"},
        BrokenShader{"syntax_error.vert", "#version 450\nvoid main() { int x = ; }\n", GLSLANG_STAGE_VERTEX, "parse",
                     "glslang_shader_parse"},
        BrokenShader{"no_entry_point.frag", "#version 450\nvoid helper() {}\n", GLSLANG_STAGE_FRAGMENT, "link",
                     "glslang_program_link"}),
    [](const testing::TestParamInfo<BrokenShader>& info) { return std::string(info.param.step); });

struct StageName {
    glslang_stage_t stage;
    const char* name;
};

class GlslangStageNameTest : public testing::TestWithParam<StageName> {};

TEST_P(GlslangStageNameTest, IsTheEnumeratorName) {
    EXPECT_EQ(vornGlslangStageToString(GetParam().stage), GetParam().name);
}

// The fourteen stages count from 0, so GLSLANG_STAGE_COUNT is 14. It is no real stage and has no
// name, which makes it the row for the decimal fallback.
INSTANTIATE_TEST_SUITE_P(
    Stages, GlslangStageNameTest,
    testing::Values(StageName{GLSLANG_STAGE_VERTEX, "GLSLANG_STAGE_VERTEX"},
                    StageName{GLSLANG_STAGE_TESSCONTROL, "GLSLANG_STAGE_TESSCONTROL"},
                    StageName{GLSLANG_STAGE_TESSEVALUATION, "GLSLANG_STAGE_TESSEVALUATION"},
                    StageName{GLSLANG_STAGE_GEOMETRY, "GLSLANG_STAGE_GEOMETRY"},
                    StageName{GLSLANG_STAGE_FRAGMENT, "GLSLANG_STAGE_FRAGMENT"},
                    StageName{GLSLANG_STAGE_COMPUTE, "GLSLANG_STAGE_COMPUTE"},
                    StageName{GLSLANG_STAGE_RAYGEN_NV, "GLSLANG_STAGE_RAYGEN_NV"},
                    StageName{GLSLANG_STAGE_INTERSECT_NV, "GLSLANG_STAGE_INTERSECT_NV"},
                    StageName{GLSLANG_STAGE_ANYHIT_NV, "GLSLANG_STAGE_ANYHIT_NV"},
                    StageName{GLSLANG_STAGE_CLOSESTHIT_NV, "GLSLANG_STAGE_CLOSESTHIT_NV"},
                    StageName{GLSLANG_STAGE_MISS_NV, "GLSLANG_STAGE_MISS_NV"},
                    StageName{GLSLANG_STAGE_CALLABLE_NV, "GLSLANG_STAGE_CALLABLE_NV"},
                    StageName{GLSLANG_STAGE_TASK_NV, "GLSLANG_STAGE_TASK_NV"},
                    StageName{GLSLANG_STAGE_MESH_NV, "GLSLANG_STAGE_MESH_NV"},
                    StageName{GLSLANG_STAGE_COUNT, "14"}),
    [](const testing::TestParamInfo<StageName>& info) {
        const std::string prefix = "GLSLANG_STAGE_";
        const std::string name = info.param.name;
        // Drops the common prefix, so GLSLANG_STAGE_VERTEX becomes VERTEX. The count row is
        // handled first because its text "14" is shorter than the 14-character prefix, and substr
        // would throw.
        return info.param.stage == GLSLANG_STAGE_COUNT ? std::string("COUNT") : name.substr(prefix.size());
    });

}  // namespace
