// What an entity uses of the game around it: the Vulkan context, the settings' brightness, the
// render switches, the lighting maps its descriptor set points at, the passes that draw the ship
// and the fields, the bodies it is drawn for and the moment the frame shows. The engine hands it
// in; tests hand in what they need.
#pragma once

#include <vulkan/vulkan.h>

class BodyPoses;
class DepthPrepass;
class ForceField;
class PlayerCamera;
class Tessellation;
class VulkanContext;
struct MouseState;
struct RenderSwitches;

/// The image-based lighting maps and the shadow map, bound at 7 to 10 of every entity's main set.
struct EntityLighting {
    VkImageView irradianceCube = VK_NULL_HANDLE;
    VkImageView preFilteredCube = VK_NULL_HANDLE;
    VkImageView brdfLut = VK_NULL_HANDLE;
    VkDescriptorImageInfo shadowMap{};  ///< with its own sampler and layout
};

/// The moment a frame shows, written by the frame before its entities follow their bodies.
struct FrameMoment {
    /// How far drawing is from the start of the last physics step (0) to its end (1).
    float drawFraction = 1.0f;
    /// The moment animated materials show, in seconds of the flight.
    float animationSeconds = 0.0f;
    /// The scene's share of the window this frame.
    float renderScale = 1.0f;
};

struct EntityEnvironment {
    VulkanContext* context = nullptr;
    const float* brightness = nullptr;
    const RenderSwitches* switches = nullptr;
    EntityLighting lighting;
    DepthPrepass* prepass = nullptr;  ///< none: the entities always shade with depth test "less"
    /// None: animated materials show the time since the first frame, and the bodies are drawn at
    /// the end of their last step.
    const FrameMoment* moment = nullptr;
    /// Where the moving bodies are; none for entities without one.
    const BodyPoses* bodies = nullptr;
    Tessellation* tessellation = nullptr;  ///< draws the ship
    const ForceField* forceField = nullptr;  ///< draws the fields
    PlayerCamera* camera = nullptr;         ///< follows the ship
    const MouseState* mouse = nullptr;      ///< steers the camera
};
