/*
 * Reads a SPIR-V file, checks it and turns it into a shader module, then collects such modules as
 * the stages of one pipeline. ShaderStages::add calls loadShaderModule and treats its null handle
 * as fatal, while a direct caller has to test for null itself. The modules live until the
 * ShaderStages object goes, so the pipeline must be created before then.
 */
#include "vulkan/ShaderModule.h"

#include "Utils.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

#include <spirv-tools/libspirv.hpp>

#include <fstream>
#include <iostream>
#include <iterator>

VkShaderModule loadShaderModule(const char* path, VkDevice device) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "Error: Could not open shader file " << '"' << path << '"' << std::endl;
        return VK_NULL_HANDLE;
    }
    // The extra parentheses keep this from parsing as a function declaration.
    const std::vector<char> code((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Vulkan takes SPIR-V as whole 32-bit words; anything else is not a shader.
    if (code.empty() || code.size() % sizeof(uint32_t) != 0) {
        std::cerr << "Error: Shader file " << '"' << path << '"' << " is empty or not SPIR-V" << std::endl;
        return VK_NULL_HANDLE;
    }

    // Copying into words gives the alignment pCode needs; 12 bytes become 3 words, while 10 bytes
    // were turned away above.
    std::vector<uint32_t> words(code.size() / sizeof(uint32_t));
    std::copy(code.begin(), code.end(), reinterpret_cast<char*>(words.data()));
    // A cut-off or damaged module is whole words too; the driver must never see one.
    std::string fault;
    spvtools::SpirvTools validator(SPV_ENV_VULKAN_1_1);
    validator.SetMessageConsumer([&fault](spv_message_level_t, const char*, const spv_position_t&, const char* text) {
        // Keeps the first message when the validator sends several.
        if (fault.empty()) {
            fault = text;
        }
    });
    if (!validator.Validate(words)) {
        std::cerr << "Error: Shader file " << '"' << path << '"' << " is not valid SPIR-V: " << fault << std::endl;
        return VK_NULL_HANDLE;
    }
    VkShaderModuleCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    // codeSize counts bytes, although pCode points to words.
    createInfo.codeSize = code.size();
    createInfo.pCode = words.data();
    VkShaderModule module = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateShaderModule(device, &createInfo, nullptr, &module), "Vulkan");
    return module;
}

ShaderStages::~ShaderStages() {
    for (const VkPipelineShaderStageCreateInfo& stage : stages) {
        vkDestroyShaderModule(context->device, stage.module, nullptr);
    }
}

// The returned info shares its module handle with the stored one, so it must not be used once this
// object is gone.
VkPipelineShaderStageCreateInfo ShaderStages::add(const std::string& path, VkShaderStageFlagBits stage) {
    VkPipelineShaderStageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    info.stage = stage;
    info.module = loadShaderModule(path.c_str(), context->device);
    info.pName = "main";
    if (info.module == VK_NULL_HANDLE) {
        vornReportFatalError("Unable to create a shader module from \"" + path + "\"", "Vulkan", __LINE__);
    }
    stages.push_back(info);
    return info;
}
