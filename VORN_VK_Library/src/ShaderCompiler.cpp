// GLSL to SPIR-V through glslang's C interface (Vulkan 1.1, SPIR-V 1.3).
#include "FrameworkState.h"

#include <glslang/Include/glslang_c_interface.h>
#include <glslang/Public/resource_limits_c.h>

#include <cstdio>
#include <iostream>
#include <memory>

using namespace vorn::internal;

namespace {

// Shader and program come from glslang's C interface and must go back through its own delete
// functions; plain delete would be wrong for them. With these deleters in unique_ptr,
// vornCompileGlslToSpirv can throw from any step without leaking either handle.
struct ShaderDeleter {
    void operator()(glslang_shader_t* shader) const { glslang_shader_delete(shader); }
};
struct ProgramDeleter {
    void operator()(glslang_program_t* program) const { glslang_program_delete(program); }
};
using ShaderHandle = std::unique_ptr<glslang_shader_t, ShaderDeleter>;
using ProgramHandle = std::unique_ptr<glslang_program_t, ProgramDeleter>;

// The pointer is fetched on the first call and kept for later ones. The table belongs to glslang
// and is not freed here.
const glslang_resource_t* defaultResourceLimits() {
    static const glslang_resource_t* limits = glslang_default_resource();
    return limits;
}

// Streaming a null char pointer is undefined behaviour, so an absent log is printed as empty text.
const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Must run before the fatal error is raised: the logs live inside the shader handle, which is
// deleted while the exception unwinds.
void printFailure(const char* step, glslang_shader_t* shader, const std::string& name, glslang_stage_t stage) {
    std::cout << "\nERROR:   Failed to " << step << " shader[" << name << "] of kind[" << vornGlslangStageToString(stage)
              << "]"
              << "\n         Log[" << orEmpty(glslang_shader_get_info_log(shader)) << "]"
              << "\n         Debug-Log[" << orEmpty(glslang_shader_get_info_debug_log(shader)) << "]" << std::endl;
}

}  // namespace

// Used for messages only. A value without a case comes out as decimal text, so 99 gives "99".
std::string vornGlslangStageToString(glslang_stage_t stage) {
    switch (stage) {
        case GLSLANG_STAGE_VERTEX:
            return "GLSLANG_STAGE_VERTEX";
        case GLSLANG_STAGE_TESSCONTROL:
            return "GLSLANG_STAGE_TESSCONTROL";
        case GLSLANG_STAGE_TESSEVALUATION:
            return "GLSLANG_STAGE_TESSEVALUATION";
        case GLSLANG_STAGE_GEOMETRY:
            return "GLSLANG_STAGE_GEOMETRY";
        case GLSLANG_STAGE_FRAGMENT:
            return "GLSLANG_STAGE_FRAGMENT";
        case GLSLANG_STAGE_COMPUTE:
            return "GLSLANG_STAGE_COMPUTE";
        case GLSLANG_STAGE_RAYGEN_NV:
            return "GLSLANG_STAGE_RAYGEN_NV";
        case GLSLANG_STAGE_INTERSECT_NV:
            return "GLSLANG_STAGE_INTERSECT_NV";
        case GLSLANG_STAGE_ANYHIT_NV:
            return "GLSLANG_STAGE_ANYHIT_NV";
        case GLSLANG_STAGE_CLOSESTHIT_NV:
            return "GLSLANG_STAGE_CLOSESTHIT_NV";
        case GLSLANG_STAGE_MISS_NV:
            return "GLSLANG_STAGE_MISS_NV";
        case GLSLANG_STAGE_CALLABLE_NV:
            return "GLSLANG_STAGE_CALLABLE_NV";
        case GLSLANG_STAGE_TASK_NV:
            return "GLSLANG_STAGE_TASK_NV";
        case GLSLANG_STAGE_MESH_NV:
            return "GLSLANG_STAGE_MESH_NV";
        default:
            return std::to_string(static_cast<int>(stage));
    }
}

// Runs preprocess, parse, link and SPIR-V generation in that order, each on the result of the one
// before. The first three end in a fatal error when they fail. glslang's process-wide
// initialisation must already have been done; it does not happen here. `name` appears only in
// messages.
std::vector<uint32_t> vornCompileGlslToSpirv(const std::string& source, const std::string& name,
                                             glslang_stage_t stage) {
    glslang_input_t input = {};
    input.language = GLSLANG_SOURCE_GLSL;
    input.stage = stage;
    input.client = GLSLANG_CLIENT_VULKAN;
    input.client_version = GLSLANG_TARGET_VULKAN_1_1;
    input.target_language = GLSLANG_TARGET_SPV;
    input.target_language_version = GLSLANG_TARGET_SPV_1_3;
    // Points into `source`, which therefore has to stay unchanged while the compiler works.
    input.code = source.c_str();
    // Version and profile are fallbacks for text without a #version line. As forcing is off, a
    // shader that starts with "#version 450" is compiled as 450.
    input.default_version = 100;
    input.default_profile = GLSLANG_NO_PROFILE;
    input.force_default_version_and_profile = false;
    input.forward_compatible = false;
    input.messages = GLSLANG_MSG_DEFAULT_BIT;
    input.resource = defaultResourceLimits();

    // The handles are released on every path, also when a failure below throws.
    const ShaderHandle shader(glslang_shader_create(&input));
    // Stores the expanded text in the shader handle, where the parse step picks it up; parsing
    // without it would have nothing to read.
    if (!glslang_shader_preprocess(shader.get(), &input)) {
        printFailure("preprocess", shader.get(), name, stage);
        vornReportFatalError("glslang_shader_preprocess failed for " + name, kUnit, __LINE__);
    }
    if (!glslang_shader_parse(shader.get(), &input)) {
        printFailure("parse", shader.get(), name, stage);
        vornReportFatalError("glslang_shader_parse failed for " + name, kUnit, __LINE__);
    }

    // Even a single shader has to be linked, because SPIR-V is generated from the program's linked
    // form and not from the parsed shader.
    ProgramHandle program(glslang_program_create());
    glslang_program_add_shader(program.get(), shader.get());
    if (!glslang_program_link(program.get(), GLSLANG_MSG_SPV_RULES_BIT | GLSLANG_MSG_VULKAN_RULES_BIT)) {
        printFailure("link", shader.get(), name, stage);
        vornReportFatalError("glslang_program_link failed for " + name, kUnit, __LINE__);
    }

    // `stage` selects which linked stage is translated, so it must be the one set in input.stage.
    glslang_program_SPIRV_generate(program.get(), stage);
    const char* messages = glslang_program_SPIRV_get_messages(program.get());
    // Messages from generation are reported but do not stop the compilation; the words are still
    // fetched below.
    if (messages != nullptr && messages[0] != '\0') {
        // The text goes out through two output layers, std::cout and stdio. Flushing at both
        // changes keeps the parts in order even if the layers buffer separately.
        std::cout << std::flush;
        std::printf("%s", messages);
        std::fflush(stdout);
        std::cout << "\nINFO:    Got messages for shader[" << name << " of kind[" << vornGlslangStageToString(stage)
                  << "]"
                  << "\n         Message[" << messages << "]" << std::endl;
    }

    // The size is counted in 32-bit words, not bytes, and so fits the vector directly: 250 words
    // are 1000 bytes. The words are copied out, so the result does not depend on the program
    // released below.
    std::vector<uint32_t> words(glslang_program_SPIRV_get_size(program.get()));
    glslang_program_SPIRV_get(program.get(), words.data());
    program.reset();  // the program before the shader it holds
    return words;
}
