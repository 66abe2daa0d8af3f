// SPIR-V shader files loaded into shader modules, and the stage list of a pipeline being built.
#pragma once

#include <string>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

/// Creates a module from a SPIR-V file. A file that cannot be opened, is empty, is not a whole
/// number of 32-bit words or fails SPIR-V validation prints an error line on standard error and
/// yields a null handle.
VkShaderModule loadShaderModule(const char* path, VkDevice device);

/// The shader stages of one pipeline; owns the modules it loaded and destroys them with itself.
struct ShaderStages {
    explicit ShaderStages(VulkanContext* context) : context(context) {}
    ~ShaderStages();
    ShaderStages(const ShaderStages&) = delete;
    ShaderStages& operator=(const ShaderStages&) = delete;

    /// Loads `path` as `stage` with entry point "main" and appends it. A module that cannot be
    /// loaded is a fatal error: no pipeline can be built without it.
    VkPipelineShaderStageCreateInfo add(const std::string& path, VkShaderStageFlagBits stage);

    VulkanContext* context;
    std::vector<VkPipelineShaderStageCreateInfo> stages;
};
