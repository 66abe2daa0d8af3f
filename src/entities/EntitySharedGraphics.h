// A model's textures and mesh on the GPU, shared by every entity made from that model: the first
// entity loads them, the others adopt its pointer, and the last owner releases them.
#pragma once

#include "assets/Texture.h"
#include "assets/VulkanGeometry.h"

#include <array>
#include <memory>
#include <string>

class VulkanContext;

/// Texture paths in the order albedo, normal, metallic, roughness, ambient occlusion, emission.
using TexturePaths = std::array<std::string, 6>;

struct entitySharedGraphics {
    entitySharedGraphics(VulkanContext* context, const Texture& albedo, const Texture& normal,
                         const Texture& material, const Texture& emission, GeometryData geometry);
    /// Waits for the device, then destroys the mesh buffers, the four images and their views.
    ~entitySharedGraphics();
    entitySharedGraphics(const entitySharedGraphics&) = delete;
    entitySharedGraphics& operator=(const entitySharedGraphics&) = delete;

    VulkanContext* context;
    Texture albedo;
    Texture normal;
    /// The metallic, roughness and ambient-occlusion maps in one: red, green and blue.
    Texture material;
    Texture emission;
    GeometryData geometry;  ///< kept on the CPU for the physics shapes
    GpuGeometry gpuGeometry;
};

/// Loads the six maps (albedo, normal; metallic, roughness and ambient occlusion packed into one
/// texture; emission) and the model, and uploads the mesh.
std::shared_ptr<entitySharedGraphics> createSharedGraphics(VulkanContext* context, const std::string& modelPath,
                                                           const TexturePaths& texturePaths);
