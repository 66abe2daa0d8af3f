// Finding GLSL files in the asset tree and turning GLSL or SPIR-V into shader stages.
#include "FrameworkState.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

using namespace vorn::internal;

namespace {

// The kind decides which console line announce prints for a file: info for a hit in the regular
// shader folder, warning for one in shader_vk.
enum shader_load_message_type { info = 0, warning = 1 };

// One place to look for a shader. The path is the folder joined with the file name, relative to
// the working directory.
struct ShaderCandidate {
    std::string path;
    shader_load_message_type kind;
};

// The static is built on the first call, so it is ready even for callers that run during static
// initialisation. The trailing slash matters: file names are appended directly.
const std::string& shaderVkDirectory() {
    static const std::string directory = "assets/shader_vk/";
    return directory;
}

const std::string& shaderDirectory() {
    static const std::string directory = "assets/shader/";
    return directory;
}

// Both enumerators return from their case, so the throw below is reached only by a value outside
// the enum.
void announce(const ShaderCandidate& candidate) {
    switch (candidate.kind) {
        case info:
            std::cout << "INFO: Loading shader file from path[" << candidate.path << "]."
                      << " (in " << kUnit << " at line #" << __LINE__ << ")" << std::endl;
            return;
        case warning:
            std::cout << "WARNING: Loading shader file from path[" << candidate.path
                      << "], consider storing it in the directory[" << shaderDirectory() << "]!"
                      << " (in " << kUnit << " at line #" << __LINE__ << ")" << std::endl;
            return;
    }
    throw std::runtime_error("invalid shader_load_message_type enum value");
}

// Takes exactly one stage bit. A mask of several bits matches no case and ends in the fatal
// report, which never returns, so no return is needed after the switch.
glslang_stage_t glslangStage(VkShaderStageFlagBits stage) {
    switch (stage) {
        case VK_SHADER_STAGE_VERTEX_BIT:
            return GLSLANG_STAGE_VERTEX;
        case VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT:
            return GLSLANG_STAGE_TESSCONTROL;
        case VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT:
            return GLSLANG_STAGE_TESSEVALUATION;
        case VK_SHADER_STAGE_GEOMETRY_BIT:
            return GLSLANG_STAGE_GEOMETRY;
        case VK_SHADER_STAGE_FRAGMENT_BIT:
            return GLSLANG_STAGE_FRAGMENT;
        case VK_SHADER_STAGE_COMPUTE_BIT:
            return GLSLANG_STAGE_COMPUTE;
        case VK_SHADER_STAGE_TASK_BIT_NV:
            return GLSLANG_STAGE_TASK_NV;
        case VK_SHADER_STAGE_MESH_BIT_NV:
            return GLSLANG_STAGE_MESH_NV;
        case VK_SHADER_STAGE_RAYGEN_BIT_NV:
            return GLSLANG_STAGE_RAYGEN_NV;
        case VK_SHADER_STAGE_ANY_HIT_BIT_NV:
            return GLSLANG_STAGE_ANYHIT_NV;
        case VK_SHADER_STAGE_CLOSEST_HIT_BIT_NV:
            return GLSLANG_STAGE_CLOSESTHIT_NV;
        case VK_SHADER_STAGE_MISS_BIT_NV:
            return GLSLANG_STAGE_MISS_NV;
        case VK_SHADER_STAGE_INTERSECTION_BIT_NV:
            return GLSLANG_STAGE_INTERSECT_NV;
        case VK_SHADER_STAGE_CALLABLE_BIT_NV:
            return GLSLANG_STAGE_CALLABLE_NV;
        default:
            vornReportFatalError("There is no glslang stage for the shader stage " +
                                     vk::to_string(vk::ShaderStageFlagBits(stage)),
                                 kUnit, __LINE__);
    }
}

}  // namespace

std::string vornInsertShaderDefines(const std::string& source, const std::string& defines) {
    if (defines.empty()) {
        return source;
    }
    size_t lineStart = 0;
    while (lineStart < source.size()) {
        const size_t lineEnd = source.find('\n', lineStart);
        // Matches only at the start of a line; an indented #version is passed over.
        if (source.compare(lineStart, 8, "#version") == 0) {
            // The #version line ends the text without a newline, so one is added to keep the
            // defines off that line.
            if (lineEnd == std::string::npos) {
                return source + "\n" + defines + "#line 2\n";
            }
            // The line after #version is line 2 of the file, and so on: #line names the next line.
            size_t lineNumber = 2;
            for (size_t at = 0; at < lineStart; ++at) {
                lineNumber += source[at] == '\n' ? 1 : 0;
            }
            return source.substr(0, lineEnd + 1) + defines + "#line " + std::to_string(lineNumber) + "\n" +
                   source.substr(lineEnd + 1);
        }
        // Without this stop, npos + 1 would wrap to 0 and the scan would start over for ever.
        if (lineEnd == std::string::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    return defines + "#line 1\n" + source;
}

// The first candidate that opens wins, so a file present in both folders is taken from shader_vk.
// When neither opens, the load is fatal.
VornShaderStage vornLoadShaderFromFile(const std::string& fileName, VkShaderStageFlagBits stage,
                                       const std::string& preamble) {
    // The shader_vk folder is searched first but is not where shaders belong; its hits get a warning.
    const ShaderCandidate candidates[] = {{shaderVkDirectory() + fileName, warning},
                                          {shaderDirectory() + fileName, info}};
    for (const ShaderCandidate& candidate : candidates) {
        // A folder opens on Linux too, but reads as nothing: only files count.
        std::error_code ignored;
        // With the error_code overload a failed lookup answers false instead of throwing; the open
        // below then fails and the next folder is tried.
        if (std::filesystem::is_directory(candidate.path, ignored)) {
            continue;
        }
        std::ifstream file(candidate.path);
        if (!file.is_open()) {
            continue;
        }
        announce(candidate);
        std::stringstream source;
        // An empty file sets the failbit of source, yet str() still returns the empty text.
        source << file.rdbuf();
        // The preamble goes into the file's text, with a #line after it: the compiler's messages keep
        // naming the file's own lines.
        return vornCreateShaderStageFromGlsl(vornInsertShaderDefines(source.str(), preamble), candidate.path, stage);
    }
    vornReportFatalError("Unable to load file[" + fileName + "].", kUnit, __LINE__);
}

VornShaderStage vornCreateShaderStageFromGlsl(const std::string& source, const std::string& name,
                                              VkShaderStageFlagBits stage) {
    // Kept in a local because the next call receives only a raw pointer into it.
    const std::vector<uint32_t> words = vornCompileGlslToSpirv(source, name, glslangStage(stage));
    // The size is passed in bytes, not words: 300 words give 1200.
    return vornCreateShaderStage(words.data(), words.size() * sizeof(uint32_t), stage);
}

// The code must be whole SPIR-V words, so the size is a multiple of 4.
VornShaderStage vornCreateShaderStage(const uint32_t* code, size_t sizeInBytes, VkShaderStageFlagBits stage) {
    const vk::Device device = frameworkState().mDevice;
    if (!device) {
        // Without a device there is nothing to make the module on.
        vornReportFatalError(kNotInitializedMessage, kUnit, __LINE__);
    }
    VornShaderStage result;
    result.module = device.createShaderModule(vk::ShaderModuleCreateInfo({}, sizeInBytes, code));
    // Zeroing first leaves pNext, flags and the specialisation info empty.
    result.stageCreateInfo = VkPipelineShaderStageCreateInfo{};
    result.stageCreateInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    result.stageCreateInfo.stage = stage;
    result.stageCreateInfo.module = result.module;
    // The entry point has to be called main. A string literal lives as long as the program, so the
    // pointer stays valid in the returned copy.
    result.stageCreateInfo.pName = "main";
    return result;
}
