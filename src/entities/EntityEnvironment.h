// What an entity uses of the engine: the Vulkan context, the settings' brightness, the render
// switches and the lighting maps its descriptor set points at. The game reaches them through the
// engine; tests hand them in.
#pragma once

#include <vulkan/vulkan.h>

class DepthPrepass;
class Engine;
class VulkanContext;
struct RenderSwitches;

/// The image-based lighting maps and the shadow map, bound at 7 to 10 of every entity's main set.
struct EntityLighting {
    VkImageView irradianceCube = VK_NULL_HANDLE;
    VkImageView preFilteredCube = VK_NULL_HANDLE;
    VkImageView brdfLut = VK_NULL_HANDLE;
    VkDescriptorImageInfo shadowMap{};  ///< with its own sampler and layout
};

struct EntityEnvironment {
    VulkanContext* context = nullptr;
    const float* brightness = nullptr;
    const RenderSwitches* switches = nullptr;
    EntityLighting lighting;
    DepthPrepass* prepass = nullptr;  ///< none: the entities always shade with depth test "less"
    /// The moment animated materials show, in seconds; none: the time since the first frame.
    const float* animationSeconds = nullptr;
};

/// The environment of the game's entities, taken from the engine's members.
EntityEnvironment entityEnvironmentOf(Engine* engine);
