#include "core/Settings.h"

#include <INIReader.h>

#include <iostream>

namespace {
constexpr int32_t kFallbackRefreshRate = 60;

/// `value` when `allowed` says so, else a warning naming the key and `fallback`.
int32_t checked(const std::string& path, const char* key, int32_t value, int32_t fallback, bool allowed,
                const char* expectation) {
    if (allowed) {
        return value;
    }
    std::cout << "WARNING: " << key << " in '" << path << "' must be " << expectation << " but is " << value
              << "; using " << fallback << " instead." << std::endl;
    return fallback;
}
}  // namespace

Settings::Settings(const std::string& path) {
    INIReader reader(path);
    if (reader.ParseError() < 0) {
        std::cout << "ERROR: Failed to load '" << path << "'. Using default values instead." << std::endl;
    }
    // A syntax error (positive status) is not reported: the lines around it still count.

    width = static_cast<int32_t>(reader.GetInteger("window", "width", width));
    height = static_cast<int32_t>(reader.GetInteger("window", "height", height));
    brightness = static_cast<float>(reader.GetReal("window", "brightness", brightness));
    fullscreen = reader.GetBoolean("window", "fullscreen", fullscreen);
    title = reader.Get("window", "title", title);
    fov = static_cast<float>(reader.GetReal("camera", "fov", fov));
    near = static_cast<float>(reader.GetReal("camera", "near", near));
    far = static_cast<float>(reader.GetReal("camera", "far", far));
    aspect = static_cast<float>(width) / static_cast<float>(height);
    refresh_rate = static_cast<int32_t>(reader.GetInteger("window", "refresh_rate", refresh_rate));
    present_mode_immediate = reader.GetBoolean("window", "present_mode_immediate", present_mode_immediate);

    // The members still hold their defaults here.
    const auto integer = [&](const char* key, int32_t fallback) {
        return static_cast<int32_t>(reader.GetInteger("performance", key, fallback));
    };
    const int32_t mapSize = integer("shadow_map_size", shadow_map_size);
    shadow_map_size = checked(path, "shadow_map_size", mapSize, shadow_map_size,
                              mapSize >= 256 && mapSize <= 8192, "between 256 and 8192");
    const int32_t divisor = integer("bloom_resolution_divisor", bloom_resolution_divisor);
    bloom_resolution_divisor = checked(path, "bloom_resolution_divisor", divisor, bloom_resolution_divisor,
                                       divisor == 1 || divisor == 2 || divisor == 4, "1, 2 or 4");
    trilinear_material_maps = reader.GetBoolean("performance", "trilinear_material_maps", trilinear_material_maps);
    pacing_sleeps_when_due = reader.GetBoolean("performance", "pacing_sleeps_when_due", pacing_sleeps_when_due);
    depth_prepass = reader.GetBoolean("performance", "depth_prepass", depth_prepass);
    const double scale = reader.GetReal("performance", "render_scale", render_scale);
    if (scale >= 0.25 && scale <= 1.0) {
        render_scale = static_cast<float>(scale);
    } else {
        std::cout << "WARNING: render_scale in '" << path << "' must be between 0.25 and 1 but is " << scale
                  << "; using " << render_scale << " instead." << std::endl;
    }
    report_timings = reader.GetBoolean("performance", "report_timings", report_timings);
    fixed_steps = reader.GetBoolean("physics", "fixed_steps", fixed_steps);

    // The frame loop waits 1/refresh_rate seconds per frame; zero or less would wait forever.
    if (refresh_rate <= 0) {
        std::cout << "WARNING: refresh_rate in '" << path << "' must be positive but is " << refresh_rate
                  << "; using " << kFallbackRefreshRate << " instead." << std::endl;
        refresh_rate = kFallbackRefreshRate;
    }
}
