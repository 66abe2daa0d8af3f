// The force fields' look: the entity vertex streams and descriptor set, drawn by shaders of their
// own and blended over what lies behind by the alpha the shaders write.
#pragma once

#include <vulkan/vulkan.h>

class VulkanContext;

class ForceField {
public:
    /// Creates the pipeline layout (the context's entity set layout), the cache and the pipeline.
    explicit ForceField(VulkanContext* context);
    /// Waits for the device, then destroys the pipeline, the layout and the cache.
    ~ForceField();
    ForceField(const ForceField&) = delete;
    ForceField& operator=(const ForceField&) = delete;

    VulkanContext* context;  ///< not owned
    VkPipelineCache pipelineCache = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;  ///< main render pass, filled, viewport and scissor dynamic
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;

private:
    /// The constructor's work.
    void build();
    /// Destroys whatever has been made (null handles are skipped); also undoes a constructor that
    /// failed half-way.
    void release();
};
