// The [performance] keys and their two sets of defaults: the light set for a CPU device (a software
// rasteriser, where shading the scene's pixels is most of the frame) and the full set for a GPU.
// Which set applies is known only once the device is chosen; a key a settings file writes
// overrides either set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <vulkan/vulkan.h>

/// The values of the [performance] keys. As built, the full set.
struct PerformanceSettings {
    int32_t shadow_map_size = 2048;        ///< texels along the shadow map's height (twice that wide): 256 to 8192
    int32_t bloom_resolution_divisor = 1;  ///< the glow is drawn at 1/1, 1/2 or 1/4 of the scene's size
    bool trilinear_material_maps = true;   ///< blend the two nearest mip levels of the material maps
    bool pacing_sleeps_when_due = true;    ///< the frame cap sleeps 1 ms even when the frame is already due
    bool depth_prepass = true;             ///< on a CPU device, depth first, then shade each pixel once
    /// The 3-D scene is drawn at this share of the window's width and height (0.25 to 1) and
    /// enlarged onto it; the HUD is always drawn at the window's own resolution.
    float render_scale = 1.0f;
    bool report_timings = false;           ///< print the run's frame rate and pass timings at exit
    /// Dynamic resolution: the scene's scale moves between `min_render_scale` and `render_scale`
    /// to hold this many frames per second; 0 keeps it at `render_scale`.
    int32_t target_frame_rate = 60;
    float min_render_scale = 0.5f;
    // Cheaper paths of the entity shader (see EntityShading); all off is the full shading.
    bool sh_irradiance = false;            ///< irradiance from nine spherical-harmonic terms
    bool analytic_brdf = false;            ///< the environment BRDF from a fitted formula
    bool hardware_shadow_compare = false;  ///< the sampler compares the shadow map, four gathers for 3 x 3
    bool coarse_reflections = false;       ///< rough surfaces reflect one fixed coarse level
};

/// The [performance] keys the settings files wrote, checked; unset where none did.
struct WrittenPerformance {
    std::optional<int32_t> shadow_map_size;
    std::optional<int32_t> bloom_resolution_divisor;
    std::optional<bool> trilinear_material_maps;
    std::optional<bool> pacing_sleeps_when_due;
    std::optional<bool> depth_prepass;
    std::optional<float> render_scale;
    std::optional<bool> report_timings;
    std::optional<int32_t> target_frame_rate;
    std::optional<float> min_render_scale;
    std::optional<bool> sh_irradiance;
    std::optional<bool> analytic_brdf;
    std::optional<bool> hardware_shadow_compare;
    std::optional<bool> coarse_reflections;
};

enum class QualitySet {
    Light,  ///< for a CPU device
    Full,   ///< for any other
};

/// The set of defaults for a device of this type.
QualitySet qualitySetFor(VkPhysicalDeviceType deviceType);

/// The set's values, before any file's keys.
PerformanceSettings defaultsOf(QualitySet set);

/// The set's values with each written key in place of the set's value.
PerformanceSettings performanceFor(QualitySet set, const WrittenPerformance& written);
/// The values a device of this type draws with: its set's, with the written keys.
PerformanceSettings performanceFor(VkPhysicalDeviceType deviceType, const WrittenPerformance& written);

/// The start line that says which set the device gets and why, and which keys the files set.
std::string qualityLine(VkPhysicalDeviceType deviceType, const std::string& deviceName,
                        const WrittenPerformance& written);
