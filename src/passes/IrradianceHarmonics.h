// sh_irradiance: the irradiance cube read back once at start and fitted with nine spherical
// harmonics, whose terms the entity shader evaluates instead of reading the cube.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;
class IrradianceCubemap;

/// Level 0 of the cube `image` (six layers of `size` x `size`, in shader-read-only layout, made
/// with transfer-source use), as four floats a texel, the faces one after the other; the image is
/// left as it was. `format` is R32G32B32A32_SFLOAT or R16G16B16A16_SFLOAT.
std::vector<float> readCubeLevel0(VulkanContext& context, VkImage image, uint32_t size, VkFormat format);

/// The shader's nine terms (see `shaderTerms`) of the irradiance cube.
std::array<glm::vec4, 9> irradianceShTerms(VulkanContext& context, const IrradianceCubemap& irradiance);
/// With sh_irradiance on, those terms into the context's light parameters, for the next upload of
/// the light's blocks; else nothing.
void applyIrradianceSh(VulkanContext& context, const IrradianceCubemap& irradiance);
