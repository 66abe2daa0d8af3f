// An environment cube made by a test: every texel's colour from a function of face and face
// coordinates, one level, RGBA32F, with a view and a linear sampler ready for the generators.
#pragma once

#include "vulkan/DeviceImage.h"

#include <functional>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;

namespace vorn::test {

class SyntheticEnvironment {
public:
    /// `colour(face, s, t)` at the centre (s, t) of each texel of each face.
    SyntheticEnvironment(VulkanContext& context, uint32_t size,
                         const std::function<glm::vec4(int face, float s, float t)>& colour);
    ~SyntheticEnvironment();
    SyntheticEnvironment(const SyntheticEnvironment&) = delete;
    SyntheticEnvironment& operator=(const SyntheticEnvironment&) = delete;

    VkDescriptorImageInfo descriptor{};

private:
    VulkanContext& context;
    DeviceImage cube;
    VkSampler sampler = VK_NULL_HANDLE;
};

}  // namespace vorn::test
