// The environment-BRDF table of the split-sum approximation (512 × 512, RG16F): red = scale and
// green = bias to F0, looked up at u = N·V and v = roughness (v = 0 on the first row).
#pragma once

#include "assets/Texture.h"
#include "passes/GeneratedMap.h"

#include <optional>

#include <vulkan/vulkan.h>

class VulkanContext;

class BrdfLut {
public:
    explicit BrdfLut(VulkanContext* context);
    ~BrdfLut();
    BrdfLut(const BrdfLut&) = delete;
    BrdfLut& operator=(const BrdfLut&) = delete;

    /// The table image and its 2-D view.
    Texture texture() const { return map->texture(); }
    const VkDescriptorImageInfo& descriptor() const { return map->descriptor; }

private:
    VulkanContext* context;
    std::optional<GeneratedMap> map;
};
