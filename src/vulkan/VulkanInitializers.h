// One small function per Vulkan create-info structure: each sets the structure type and the fields
// it takes as arguments and leaves everything else zero, except where a zero would be a trap
// (noted on the function). The passes build their pipelines and resources from these.
#pragma once

#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

namespace initializers {

// With `primitiveRestartEnable` set, an index of all ones (0xFFFF for 16-bit indices) ends the
// current strip and starts another. List topologies need VK_FALSE unless the device has a feature
// for restarting lists enabled.
inline VkPipelineInputAssemblyStateCreateInfo pipelineInputAssemblyStateCreateInfo(
    VkPrimitiveTopology topology, VkPipelineInputAssemblyStateCreateFlags flags, VkBool32 primitiveRestartEnable) {
    VkPipelineInputAssemblyStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    info.topology = topology;
    info.flags = flags;
    info.primitiveRestartEnable = primitiveRestartEnable;
    return info;
}

/// Depth clamp off and line width 1.0 (a zero width is invalid without the wide-lines feature).
inline VkPipelineRasterizationStateCreateInfo pipelineRasterizationStateCreateInfo(
    VkPolygonMode polygonMode, VkCullModeFlags cullMode, VkFrontFace frontFace,
    VkPipelineRasterizationStateCreateFlags flags = 0) {
    VkPipelineRasterizationStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    // Anything but VK_POLYGON_MODE_FILL needs the device's fillModeNonSolid feature.
    info.polygonMode = polygonMode;
    info.cullMode = cullMode;
    info.frontFace = frontFace;
    info.flags = flags;
    // Primitives are clipped at the near and far planes instead. Depth bias stays off as well,
    // from the zeroed structure.
    info.depthClampEnable = VK_FALSE;
    info.lineWidth = 1.0f;
    return info;
}

// With `blendEnable` set, the zeroed factors mean VK_BLEND_FACTOR_ZERO for source and destination,
// so the sum written is 0 in every channel. A caller that blends has to fill in the factors and
// operations afterwards.
inline VkPipelineColorBlendAttachmentState pipelineColorBlendAttachmentState(VkColorComponentFlags colorWriteMask,
                                                                             VkBool32 blendEnable) {
    VkPipelineColorBlendAttachmentState state{};
    // A mask of 0 writes no channel at all; red, green, blue and alpha together are 0xF.
    state.colorWriteMask = colorWriteMask;
    state.blendEnable = blendEnable;
    return state;
}

// `attachmentCount` has to match the colour attachments of the subpass the pipeline is made for.
// The array is pointed to, not copied, so it must live until the pipeline has been created.
inline VkPipelineColorBlendStateCreateInfo pipelineColorBlendStateCreateInfo(
    uint32_t attachmentCount, const VkPipelineColorBlendAttachmentState* attachments) {
    VkPipelineColorBlendStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    info.attachmentCount = attachmentCount;
    info.pAttachments = attachments;
    return info;
}

/// The back stencil compare operation is "always", so a stencil test switched on later passes.
inline VkPipelineDepthStencilStateCreateInfo pipelineDepthStencilStateCreateInfo(VkBool32 depthTestEnable,
                                                                                 VkBool32 depthWriteEnable,
                                                                                 VkCompareOp depthCompareOp) {
    VkPipelineDepthStencilStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    // With the depth test off, depth is not written either, whatever `depthWriteEnable` says, and
    // the compare operation is not used.
    info.depthTestEnable = depthTestEnable;
    info.depthWriteEnable = depthWriteEnable;
    info.depthCompareOp = depthCompareOp;
    info.back.compareOp = VK_COMPARE_OP_ALWAYS;
    return info;
}

// Only the counts are set and the viewport and scissor pointers stay null. The pipeline therefore
// needs both as dynamic state, set in the command buffer before drawing, unless the caller fills
// the pointers in. The two counts should be equal.
inline VkPipelineViewportStateCreateInfo pipelineViewportStateCreateInfo(
    uint32_t viewportCount, uint32_t scissorCount, VkPipelineViewportStateCreateFlags flags = 0) {
    VkPipelineViewportStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    info.viewportCount = viewportCount;
    info.scissorCount = scissorCount;
    info.flags = flags;
    return info;
}

inline VkPipelineMultisampleStateCreateInfo pipelineMultisampleStateCreateInfo(
    VkSampleCountFlagBits rasterizationSamples, VkPipelineMultisampleStateCreateFlags flags = 0) {
    VkPipelineMultisampleStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    // Has to agree with the sample count of the subpass's attachments. The null sample mask leaves
    // all samples enabled.
    info.rasterizationSamples = rasterizationSamples;
    info.flags = flags;
    return info;
}

// The result points into `states`, so the vector must stay alive and unresized until the pipeline
// is created. A braced list passed straight in is destroyed at the end of that statement, leaving
// the pointer dangling.
inline VkPipelineDynamicStateCreateInfo pipelineDynamicStateCreateInfo(const std::vector<VkDynamicState>& states,
                                                                       VkPipelineDynamicStateCreateFlags flags = 0) {
    VkPipelineDynamicStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    info.dynamicStateCount = static_cast<uint32_t>(states.size());
    info.pDynamicStates = states.data();
    info.flags = flags;
    return info;
}

// Both vectors are borrowed in the same way and must outlive pipeline creation. Two empty vectors
// are valid: the counts are 0, which suits a vertex shader that makes its positions from the
// vertex index.
inline VkPipelineVertexInputStateCreateInfo pipelineVertexInputStateCreateInfo(
    const std::vector<VkVertexInputBindingDescription>& bindings,
    const std::vector<VkVertexInputAttributeDescription>& attributes) {
    VkPipelineVertexInputStateCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    info.vertexBindingDescriptionCount = static_cast<uint32_t>(bindings.size());
    info.pVertexBindingDescriptions = bindings.data();
    info.vertexAttributeDescriptionCount = static_cast<uint32_t>(attributes.size());
    info.pVertexAttributeDescriptions = attributes.data();
    return info;
}

/// No base pipeline (index −1).
inline VkGraphicsPipelineCreateInfo graphicsPipelineCreateInfo(VkPipelineLayout layout, VkRenderPass renderPass,
                                                               VkPipelineCreateFlags flags = 0) {
    // Shader stages and the fixed-function state pointers are still null, so the caller attaches
    // them before creating the pipeline. The zeroed subpass index selects subpass 0.
    VkGraphicsPipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.layout = layout;
    info.renderPass = renderPass;
    info.flags = flags;
    // The base index and handle are read only when `flags` contains
    // VK_PIPELINE_CREATE_DERIVATIVE_BIT; a caller passing that flag has to set one of them.
    info.basePipelineIndex = -1;
    info.basePipelineHandle = VK_NULL_HANDLE;
    return info;
}

/// Without push constants.
inline VkPipelineLayoutCreateInfo pipelineLayoutCreateInfo(const VkDescriptorSetLayout* setLayouts,
                                                           uint32_t setLayoutCount = 1) {
    VkPipelineLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    // The position in the array is the set number in the shaders: element 0 is set 0, element 1 is
    // set 1.
    info.setLayoutCount = setLayoutCount;
    info.pSetLayouts = setLayouts;
    return info;
}

// A `descriptorCount` above 1 makes the binding an array in the shader. No immutable samplers are
// given, so samplers arrive with the descriptor writes.
inline VkDescriptorSetLayoutBinding descriptorSetLayoutBinding(VkDescriptorType type, VkShaderStageFlags stageFlags,
                                                               uint32_t binding, uint32_t descriptorCount = 1) {
    VkDescriptorSetLayoutBinding layoutBinding{};
    layoutBinding.descriptorType = type;
    layoutBinding.stageFlags = stageFlags;
    layoutBinding.binding = binding;
    layoutBinding.descriptorCount = descriptorCount;
    return layoutBinding;
}

// Each entry carries its own binding number, so the order in the vector does not matter. The
// vector must outlive the layout's creation.
inline VkDescriptorSetLayoutCreateInfo descriptorSetLayoutCreateInfo(
    const std::vector<VkDescriptorSetLayoutBinding>& bindings) {
    VkDescriptorSetLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    info.bindingCount = static_cast<uint32_t>(bindings.size());
    info.pBindings = bindings.data();
    return info;
}

// `setLayouts` needs one entry per set, even when the layouts are the same: allocating 3 sets
// takes an array of 3 handles.
inline VkDescriptorSetAllocateInfo descriptorSetAllocateInfo(VkDescriptorPool pool,
                                                             const VkDescriptorSetLayout* setLayouts,
                                                             uint32_t descriptorSetCount) {
    VkDescriptorSetAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    info.descriptorPool = pool;
    info.pSetLayouts = setLayouts;
    info.descriptorSetCount = descriptorSetCount;
    return info;
}

/// A buffer descriptor write at array element 0.
inline VkWriteDescriptorSet writeDescriptorSet(VkDescriptorSet dstSet, VkDescriptorType type, uint32_t binding,
                                               const VkDescriptorBufferInfo* bufferInfo,
                                               uint32_t descriptorCount = 1) {
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = dstSet;
    write.descriptorType = type;
    write.dstBinding = binding;
    // Borrowed until vkUpdateDescriptorSets has run. With a `descriptorCount` of 2 it must point
    // at two consecutive entries.
    write.pBufferInfo = bufferInfo;
    write.descriptorCount = descriptorCount;
    return write;
}

/// An image descriptor write at array element 0.
inline VkWriteDescriptorSet writeDescriptorSet(VkDescriptorSet dstSet, VkDescriptorType type, uint32_t binding,
                                               const VkDescriptorImageInfo* imageInfo,
                                               uint32_t descriptorCount = 1) {
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = dstSet;
    write.descriptorType = type;
    write.dstBinding = binding;
    // The pointer's type picks this overload over the buffer one, so `type` has to be an image or
    // sampler kind to match; for other kinds Vulkan does not read `pImageInfo`.
    write.pImageInfo = imageInfo;
    write.descriptorCount = descriptorCount;
    return write;
}

// The zeroes mean a 1-D image with optimal tiling and an undefined initial layout. Extent, mip
// levels, array layers and sample count are invalid at 0, so the caller has to set each of them.
inline VkImageCreateInfo imageCreateInfo() {
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    return info;
}

// Zeroed swizzles are the identity mapping, but the aspect mask, level count and layer count have
// to be filled in.
inline VkImageViewCreateInfo imageViewCreateInfo() {
    VkImageViewCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    return info;
}

// Width, height and layers must each be at least 1, the layers even for a plain 2-D target.
inline VkFramebufferCreateInfo framebufferCreateInfo() {
    VkFramebufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    return info;
}

// At least one subpass has to be added before use.
inline VkRenderPassCreateInfo renderPassCreateInfo() {
    VkRenderPassCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    return info;
}

// The size must be set. Memory type 0 is a real index, so forgetting to choose a type selects that
// one without an error of its own.
inline VkMemoryAllocateInfo memoryAllocateInfo() {
    VkMemoryAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    return info;
}

/// Maximum anisotropy 1.0, the valid value while anisotropy is off.
inline VkSamplerCreateInfo samplerCreateInfo() {
    // The other zeroes give nearest filtering, repeat addressing and a maximum level of detail of
    // 0, which keeps sampling on the view's first mip level until `maxLod` is raised.
    VkSamplerCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.maxAnisotropy = 1.0f;
    return info;
}

// `offset` and `size` locate the constant in the data block: in a struct of two 32-bit values the
// second has offset 4 and size 4. The size must equal that of the shader constant's type; a
// boolean takes 4 bytes, as VkBool32.
inline VkSpecializationMapEntry specializationMapEntry(uint32_t constantID, uint32_t offset, size_t size) {
    VkSpecializationMapEntry entry{};
    entry.constantID = constantID;
    entry.offset = offset;
    entry.size = size;
    return entry;
}

// Each entry's offset plus size has to stay within `dataSize`. Both the entries and the data are
// borrowed and must remain valid until the pipeline has been created.
inline VkSpecializationInfo specializationInfo(const std::vector<VkSpecializationMapEntry>& mapEntries,
                                               size_t dataSize, const void* data) {
    VkSpecializationInfo info{};
    info.mapEntryCount = static_cast<uint32_t>(mapEntries.size());
    info.pMapEntries = mapEntries.data();
    info.dataSize = dataSize;
    info.pData = data;
    return info;
}

}  // namespace initializers
