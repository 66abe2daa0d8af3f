/*
 * Loads a model's textures and mesh and ties their Vulkan handles to one shared owner.
 * createSharedGraphics first collects the textures in a temporary holder, then reads the model,
 * and finally builds the owner, which uploads the mesh. Exactly one of the two is responsible for
 * the textures once loading is over.
 */
#include "entities/EntitySharedGraphics.h"

#include "Utils.h"
#include "assets/ObjLoader.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"

#include <utility>
#include <vector>

// The mesh is uploaded from this->geometry, since the parameter is empty after the move; this
// relies on geometry being declared before gpuGeometry.
entitySharedGraphics::entitySharedGraphics(VulkanContext* context, const Texture& albedo, const Texture& normal,
                                           const Texture& material, const Texture& emission, GeometryData geometry)
    : context(context),
      albedo(albedo),
      normal(normal),
      material(material),
      emission(emission),
      geometry(std::move(geometry)),
      gpuGeometry(createAndUploadIntoGpuMemory(this->geometry)) {}

entitySharedGraphics::~entitySharedGraphics() {
    // Command buffers still running on the device may use these buffers and images, and destroying
    // them in use is invalid.
    vkDeviceWaitIdle(context->device);
    destroyGpuGeometry(gpuGeometry);
    const Texture* textures[] = {&albedo, &normal, &material, &emission};
    for (const Texture* texture : textures) {
        vornDestroyImageAndItsBackingMemory(texture->image);
    }
    for (const Texture* texture : textures) {
        vkDestroyImageView(context->device, texture->view, nullptr);
    }
}

namespace {

/// Textures loaded so far; released again if a later file of the set cannot be loaded, so a
/// fatal asset error leaves nothing behind on the device.
class LoadedTextures {
public:
    explicit LoadedTextures(VulkanContext* context) : context(context) {}
    ~LoadedTextures() {
        for (const Texture& texture : textures) {
            vornDestroyImageAndItsBackingMemory(texture.image);
            vkDestroyImageView(context->device, texture.view, nullptr);
        }
    }
    Texture load(const std::string& path) {
        // The load finishes before the list grows, so a load that throws adds no entry and the
        // destructor frees just the earlier textures.
        textures.push_back(loadDdsTexture(context->device, context->queue, context->commandPool, path.c_str(),
                                          context->textureUpload));
        return textures.back();
    }
    Texture loadMaterial(const std::array<std::string, 3>& paths) {
        // Three files become one texture and so take one entry in the list.
        textures.push_back(loadMaterialTexture(context->device, context->queue, context->commandPool, paths));
        return textures.back();
    }
    /// Hands the textures over to their owner.
    void release() { textures.clear(); }

private:
    VulkanContext* context;
    std::vector<Texture> textures;
};

}  // namespace

std::shared_ptr<entitySharedGraphics> createSharedGraphics(VulkanContext* context, const std::string& modelPath,
                                                           const TexturePaths& texturePaths) {
    // Declared before the first load so that leaving by an exception at a later step runs its
    // destructor.
    LoadedTextures loaded(context);
    const Texture albedo = loaded.load(texturePaths[0]);
    const Texture normal = loaded.load(texturePaths[1]);
    const Texture material = loaded.loadMaterial({texturePaths[2], texturePaths[3], texturePaths[4]});
    const Texture emission = loaded.load(texturePaths[5]);
    GeometryData geometry = loadObjModel(modelPath);
    auto graphics =
        std::make_shared<entitySharedGraphics>(context, albedo, normal, material, emission, std::move(geometry));
    // Only now does the new object own the handles. Releasing earlier would leak them if the model
    // failed to load; not releasing would destroy them twice.
    loaded.release();
    return graphics;
}
