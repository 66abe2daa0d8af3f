// The framework puts a shader's #define lines after its #version line, and a #line directive after
// them so that the compiler's messages still name the file's own line numbers.
#include "Utils.h"

#include <gtest/gtest.h>

#include <glslang/Include/glslang_c_interface.h>

#include <string>

namespace {

struct DefinesCase {
    const char* name;
    const char* source;
    const char* defines;
    const char* expected;
};

void PrintTo(const DefinesCase& c, std::ostream* os) { *os << c.name; }

class ShaderDefines : public testing::TestWithParam<DefinesCase> {};

TEST_P(ShaderDefines, GoAfterTheVersionLine) {
    EXPECT_EQ(vornInsertShaderDefines(GetParam().source, GetParam().defines), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Framework, ShaderDefines,
    testing::Values(
        DefinesCase{"NoneLeavesTheSource", "#version 450\nvoid main() {}\n", "", "#version 450\nvoid main() {}\n"},
        DefinesCase{"VersionFirst", "#version 450\nvoid main() {}\n", "#define A\n",
                    "#version 450\n#define A\n#line 2\nvoid main() {}\n"},
        // A comment before #version: the line after it is the file's third.
        DefinesCase{"CommentFirst", "// shader\n#version 450\nvoid main() {}\n", "#define A\n#define B\n",
                    "// shader\n#version 450\n#define A\n#define B\n#line 3\nvoid main() {}\n"},
        DefinesCase{"VersionAlone", "#version 450", "#define A\n", "#version 450\n#define A\n#line 2\n"},
        DefinesCase{"NoVersion", "void main() {}\n", "#define A\n", "#define A\n#line 1\nvoid main() {}\n"}),
    [](const testing::TestParamInfo<DefinesCase>& info) { return info.param.name; });

TEST(ShaderDefines, TheDefinedPathIsTheOneCompiled) {
    // Without the define the shader does not compile: an undeclared name in the other branch.
    const std::string source =
        "#version 450\nlayout(location = 0) out vec4 color;\nvoid main() {\n#ifdef PATH\n  color = vec4(1);\n#else\n"
        "  color = undeclared;\n#endif\n}\n";
    glslang_initialize_process();
    testing::internal::CaptureStdout();
    const std::vector<uint32_t> words =
        vornCompileGlslToSpirv(vornInsertShaderDefines(source, "#define PATH\n"), "path.frag", GLSLANG_STAGE_FRAGMENT);
    testing::internal::GetCapturedStdout();
    glslang_finalize_process();
    EXPECT_GE(words.size(), 5u);
}

}  // namespace
