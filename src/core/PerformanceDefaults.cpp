/*
 * Settles the performance values a device draws with: its type picks a quality set, the set
 * supplies defaults, and each key written in the settings replaces its default. It also builds the
 * start line that names the set and the written keys. Nothing is stored between calls. A new key
 * needs an entry both in `writtenKeys`, or the line will not mention it, and in `performanceFor`,
 * or its written value has no effect.
 */
#include "core/PerformanceDefaults.h"

#include <vector>

namespace {

/// For a software rasteriser: the scene at 0.6 of the window at most, lowered to 0.3 to hold 30
/// frames per second, a quarter of the shadow map's texels, the material maps from one mip level,
/// and the environment BRDF from its fitted formula (the one cheaper path of the entity shader that
/// paid there; see the README's Speed section).
PerformanceSettings lightSet() {
    // Starts as the full set through the struct's own initialisers, so the lines below list just
    // what differs; a field not named here, such as `depth_prepass`, keeps the full set's value.
    PerformanceSettings light;
    light.render_scale = 0.6f;
    light.target_frame_rate = 30;
    light.min_render_scale = 0.3f;
    // Half the full set's 2048. The map is twice as wide as high, so it shrinks from 4096 x 2048
    // to 2048 x 1024.
    light.shadow_map_size = 1024;
    light.trilinear_material_maps = false;
    light.pacing_sleeps_when_due = false;
    light.analytic_brdf = true;
    return light;
}

const char* deviceDescription(VkPhysicalDeviceType deviceType) {
    switch (deviceType) {
        case VK_PHYSICAL_DEVICE_TYPE_CPU:
            return "a CPU device";
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
            return "an integrated GPU";
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
            return "a discrete GPU";
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
            return "a virtual GPU";
        // Also takes in type values that this switch does not name.
        default:
            return "a device of another type";
    }
}

/// The names of the written keys, in the order of the section's table.
std::vector<const char*> writtenKeys(const WrittenPerformance& written) {
    std::vector<const char*> keys;
    // Goes by whether a key was written, not by its value, so a key that repeats the set's default
    // is still listed.
    const auto add = [&keys](const char* key, bool isWritten) {
        if (isWritten) {
            keys.push_back(key);
        }
    };
    add("shadow_map_size", written.shadow_map_size.has_value());
    add("bloom_resolution_divisor", written.bloom_resolution_divisor.has_value());
    add("trilinear_material_maps", written.trilinear_material_maps.has_value());
    add("pacing_sleeps_when_due", written.pacing_sleeps_when_due.has_value());
    add("depth_prepass", written.depth_prepass.has_value());
    add("render_scale", written.render_scale.has_value());
    add("target_frame_rate", written.target_frame_rate.has_value());
    add("min_render_scale", written.min_render_scale.has_value());
    add("report_timings", written.report_timings.has_value());
    add("sh_irradiance", written.sh_irradiance.has_value());
    add("analytic_brdf", written.analytic_brdf.has_value());
    add("hardware_shadow_compare", written.hardware_shadow_compare.has_value());
    add("coarse_reflections", written.coarse_reflections.has_value());
    return keys;
}

}  // namespace

QualitySet qualitySetFor(VkPhysicalDeviceType deviceType) {
    // Integrated, virtual and unknown devices all get the full set; only the CPU type gets the
    // light one.
    return deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU ? QualitySet::Light : QualitySet::Full;
}

PerformanceSettings defaultsOf(QualitySet set) { return set == QualitySet::Light ? lightSet() : PerformanceSettings{}; }

PerformanceSettings performanceFor(QualitySet set, const WrittenPerformance& written) {
    // The set comes first and the written keys go over it. On the light set, a written
    // `render_scale` of 1.0 gives 1.0 while `min_render_scale` stays at 0.3.
    PerformanceSettings values = defaultsOf(set);
    values.shadow_map_size = written.shadow_map_size.value_or(values.shadow_map_size);
    values.bloom_resolution_divisor = written.bloom_resolution_divisor.value_or(values.bloom_resolution_divisor);
    values.trilinear_material_maps = written.trilinear_material_maps.value_or(values.trilinear_material_maps);
    values.pacing_sleeps_when_due = written.pacing_sleeps_when_due.value_or(values.pacing_sleeps_when_due);
    values.depth_prepass = written.depth_prepass.value_or(values.depth_prepass);
    values.render_scale = written.render_scale.value_or(values.render_scale);
    values.report_timings = written.report_timings.value_or(values.report_timings);
    // A written 0 still replaces the default, since `value_or` falls back only when the key is
    // unset; 0 is what turns dynamic resolution off.
    values.target_frame_rate = written.target_frame_rate.value_or(values.target_frame_rate);
    values.min_render_scale = written.min_render_scale.value_or(values.min_render_scale);
    values.sh_irradiance = written.sh_irradiance.value_or(values.sh_irradiance);
    values.analytic_brdf = written.analytic_brdf.value_or(values.analytic_brdf);
    values.hardware_shadow_compare = written.hardware_shadow_compare.value_or(values.hardware_shadow_compare);
    values.coarse_reflections = written.coarse_reflections.value_or(values.coarse_reflections);
    return values;
}

PerformanceSettings performanceFor(VkPhysicalDeviceType deviceType, const WrittenPerformance& written) {
    return performanceFor(qualitySetFor(deviceType), written);
}

std::string qualityLine(VkPhysicalDeviceType deviceType, const std::string& deviceName,
                        const WrittenPerformance& written) {
    std::string line = "ENGINE: quality: the ";
    // Asks `qualitySetFor`, as `performanceFor` does for a device type, so the line names the set
    // whose defaults are used.
    line += qualitySetFor(deviceType) == QualitySet::Light ? "light" : "full";
    line += " set, for ";
    line += deviceDescription(deviceType);
    line += " (\"" + deviceName + "\")";
    const std::vector<const char*> keys = writtenKeys(written);
    for (size_t index = 0; index < keys.size(); ++index) {
        // With `render_scale` and `report_timings` written, the line ends ", with render_scale,
        // report_timings from the settings".
        line += index == 0 ? ", with " : ", ";
        line += keys[index];
    }
    // Without written keys the line stops after the device's name, as there is no list to close.
    if (!keys.empty()) {
        line += " from the settings";
    }
    return line;
}
