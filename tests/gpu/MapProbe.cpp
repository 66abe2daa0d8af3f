/*
 * Samples a map at a list of points on the GPU and returns the values to the CPU. The queries go
 * into a host-visible storage buffer, a compute shader written for the map's kind looks each one
 * up, and its answers land in a second storage buffer that is copied into the returned vector.
 * Layout, descriptor set, pipeline and buffers are built for one dispatch and destroyed before the
 * call returns, so nothing is kept between calls. The map's view and sampler are only borrowed,
 * and the image must be in the layout its descriptor info names.
 */
#include "MapProbe.h"

#include "GpuTestEnvironment.h"
#include "Utils.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/Vulkan.h"

#include <cstring>
#include <string>

namespace vorn::test {
namespace {

// Sampler type and swizzle change together: a samplerCube needs the three components of a
// direction, a sampler2D takes two and leaves z unread. The level is explicit because a compute
// shader has no derivatives to choose one from. The binding numbers and the push constant block
// must match what sampleMap sets up. The test against count stops the surplus invocations of the
// last group, which would otherwise index past both arrays.
std::string probeSource(MapKind kind) {
    const bool cube = kind == MapKind::Cube;
    return std::string("#version 450\n"
                       "layout(local_size_x = 64) in;\n"
                       "layout(set = 0, binding = 0) uniform ") +
           (cube ? "samplerCube" : "sampler2D") +
           " map;\n"
           "layout(std430, set = 0, binding = 1) readonly buffer Queries { vec4 queries[]; };\n"
           "layout(std430, set = 0, binding = 2) writeonly buffer Results { vec4 results[]; };\n"
           "layout(push_constant) uniform Count { uint count; };\n"
           "void main() {\n"
           "    uint i = gl_GlobalInvocationID.x;\n"
           "    if (i >= count) return;\n"
           "    results[i] = textureLod(map, queries[i]." +
           (cube ? "xyz" : "xy") +
           ", queries[i].w);\n"
           "}\n";
}

VkDescriptorSetLayoutBinding binding(uint32_t index, VkDescriptorType type) {
    return {index, type, 1, VK_SHADER_STAGE_COMPUTE_BIT, nullptr};
}

}  // namespace

// The result has one entry per query, at the query's own index. The list must not be empty, since
// Vulkan allows no buffer of size zero.
std::vector<glm::vec4> sampleMap(VulkanContext& context, const VkDescriptorImageInfo& map, MapKind kind,
                                 const std::vector<MapQuery>& queries) {
    const VkDevice device = context.device;
    const uint32_t count = static_cast<uint32_t>(queries.size());
    std::vector<glm::vec4> packed;
    for (const MapQuery& query : queries) {
        // The level of detail travels in w, where the shader reads it. A vec4 array has a 16-byte
        // stride in std430, the same as glm::vec4, so the vector can be uploaded as it is.
        packed.emplace_back(query.coordinates, query.lod);
    }
    const VkDeviceSize size = sizeof(glm::vec4) * count;
    // Coherent memory spares the explicit flush after the upload and the invalidate before the
    // read.
    const VkMemoryPropertyFlags hostVisible = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    DeviceBuffer input, output;
    expectSuccess(context.createBuffer(VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, hostVisible, &input, size, packed.data()),
                  "createBuffer");
    expectSuccess(context.createBuffer(VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, hostVisible, &output, size),
                  "createBuffer");

    const VkDescriptorSetLayoutBinding bindings[] = {binding(0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER),
                                                     binding(1, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER),
                                                     binding(2, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER)};
    VkDescriptorSetLayoutCreateInfo layoutInfo{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
    layoutInfo.bindingCount = 3;
    layoutInfo.pBindings = bindings;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    expectSuccess(vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &setLayout), "layout");
    const VkDescriptorPoolSize poolSizes[] = {{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1},
                                              {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 2}};
    VkDescriptorPoolCreateInfo poolInfo{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
    poolInfo.maxSets = 1;
    poolInfo.poolSizeCount = 2;
    poolInfo.pPoolSizes = poolSizes;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    expectSuccess(vkCreateDescriptorPool(device, &poolInfo, nullptr, &pool), "pool");
    VkDescriptorSetAllocateInfo allocateInfo{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
    allocateInfo.descriptorPool = pool;
    allocateInfo.descriptorSetCount = 1;
    allocateInfo.pSetLayouts = &setLayout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    expectSuccess(vkAllocateDescriptorSets(device, &allocateInfo, &set), "set");
    VkWriteDescriptorSet writes[3]{};
    // The type is taken from the layout's own table, so a write cannot disagree with its binding.
    // This works because the entries of that table stand in binding order.
    for (uint32_t index = 0; index < 3; ++index) {
        writes[index].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[index].dstSet = set;
        writes[index].dstBinding = index;
        writes[index].descriptorCount = 1;
        writes[index].descriptorType = bindings[index].descriptorType;
    }
    writes[0].pImageInfo = &map;
    writes[1].pBufferInfo = &input.descriptor;
    writes[2].pBufferInfo = &output.descriptor;
    vkUpdateDescriptorSets(device, 3, writes, 0, nullptr);

    // Four bytes at offset 0: the single uint of the shader's Count block.
    const VkPushConstantRange pushRange{VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof(uint32_t)};
    VkPipelineLayoutCreateInfo pipelineLayoutInfo{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
    pipelineLayoutInfo.setLayoutCount = 1;
    pipelineLayoutInfo.pSetLayouts = &setLayout;
    pipelineLayoutInfo.pushConstantRangeCount = 1;
    pipelineLayoutInfo.pPushConstantRanges = &pushRange;
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    expectSuccess(vkCreatePipelineLayout(device, &pipelineLayoutInfo, nullptr, &pipelineLayout), "pipeline layout");

    const std::vector<uint32_t> code = vornCompileGlslToSpirv(probeSource(kind), "map probe", GLSLANG_STAGE_COMPUTE);
    VkShaderModuleCreateInfo moduleInfo{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
    // Vulkan wants the size in bytes, while the vector counts 32-bit words.
    moduleInfo.codeSize = code.size() * sizeof(uint32_t);
    moduleInfo.pCode = code.data();
    VkShaderModule module = VK_NULL_HANDLE;
    expectSuccess(vkCreateShaderModule(device, &moduleInfo, nullptr, &module), "module");
    VkComputePipelineCreateInfo pipelineInfo{VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
    pipelineInfo.stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_COMPUTE_BIT,
                          module, "main", nullptr};
    pipelineInfo.layout = pipelineLayout;
    VkPipeline pipeline = VK_NULL_HANDLE;
    expectSuccess(vkCreateComputePipelines(device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, &pipeline), "pipeline");

    VkCommandBuffer commands = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipelineLayout, 0, 1, &set, 0, nullptr);
    vkCmdPushConstants(commands, pipelineLayout, VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof(count), &count);
    // Rounds up to whole groups of 64, the shader's local size. 54 queries give 117 / 64 = 1 group
    // with 10 idle invocations; 65 give 128 / 64 = 2 groups.
    vkCmdDispatch(commands, (count + 63) / 64, 1, 1);
    // Host-coherent memory alone does not make shader writes available to the CPU: this barrier
    // does, and without it the copy below could read stale values.
    VkMemoryBarrier toHost{VK_STRUCTURE_TYPE_MEMORY_BARRIER, nullptr, VK_ACCESS_SHADER_WRITE_BIT,
                           VK_ACCESS_HOST_READ_BIT};
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &toHost, 0,
                         nullptr, 0, nullptr);
    // The results are read and the pipeline is destroyed right after this, so the dispatch must
    // have finished when the call returns.
    context.flushCommandBuffer(commands, context.queue, context.commandPool, true);

    std::vector<glm::vec4> results(count);
    expectSuccess(output.map(), "map");
    std::memcpy(results.data(), output.mapped, size);
    output.unmap();

    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyShaderModule(device, module, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    // Destroying the pool frees the set allocated from it, so the set needs no call of its own.
    vkDestroyDescriptorPool(device, pool, nullptr);
    vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
    input.destroy();
    output.destroy();
    return results;
}

}  // namespace vorn::test
