#include "core/Settings.h"

#include <INIReader.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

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

/// `value` as a float when it is finite as one (beyond float's range the narrowing itself would be
/// undefined).
std::optional<float> finiteFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
        return static_cast<float>(value);
    }
    return std::nullopt;
}

std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void warnAndReplace(const std::string& path, const char* key, double value, const std::string& expectation,
                    const std::string& replacement) {
    std::cout << "WARNING: " << key << " in '" << path << "' must be " << expectation << " but is " << value
              << "; using " << replacement << " instead." << std::endl;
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
    // The members still hold their defaults here. Outside these limits there is no picture to
    // speak of: no field of view, an empty depth range, negative light.
    const auto real = [&](const char* section, const char* key, float fallback, auto allowed,
                          const char* expectation) {
        const double value = reader.GetReal(section, key, fallback);
        const std::optional<float> narrowed = finiteFloat(value);
        if (narrowed && allowed(*narrowed)) {
            return *narrowed;
        }
        warnAndReplace(path, key, value, expectation, text(fallback));
        return fallback;
    };
    brightness = real("window", "brightness", brightness, [](float value) { return value >= 0.0f; }, "0 or more");
    fullscreen = reader.GetBoolean("window", "fullscreen", fullscreen);
    title = reader.Get("window", "title", title);
    fov = real("camera", "fov", fov, [](float value) { return value >= 1.0f && value <= 179.0f; },
               "between 1 and 179");
    const float defaultNear = near;
    near = real("camera", "near", near, [](float value) { return value > 0.0f; }, "above 0");
    const double farValue = reader.GetReal("camera", "far", far);
    const std::optional<float> farNarrowed = finiteFloat(farValue);
    if (farNarrowed && *farNarrowed > near) {
        far = *farNarrowed;
    } else {
        const std::string expectation = "above near (" + text(near) + ")";
        std::string replacement = text(far);
        if (near >= far) {
            // A near plane beyond the default far plane cannot stay either.
            near = defaultNear;
            replacement = "near " + text(near) + " and far " + replacement;
        }
        warnAndReplace(path, "far", farValue, expectation, replacement);
    }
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
    const int32_t target = integer("target_frame_rate", target_frame_rate);
    target_frame_rate = checked(path, "target_frame_rate", target, target_frame_rate, target >= 0 && target <= 1000,
                                "between 0 (off) and 1000");
    min_render_scale = real("performance", "min_render_scale", min_render_scale,
                            [](float value) { return value >= 0.25f && value <= 1.0f; }, "between 0.25 and 1");
    fixed_steps = reader.GetBoolean("physics", "fixed_steps", fixed_steps);
    ghost = reader.GetBoolean("game", "ghost", ghost);

    // The frame loop waits 1/refresh_rate seconds per frame; zero or less would wait forever.
    if (refresh_rate <= 0) {
        std::cout << "WARNING: refresh_rate in '" << path << "' must be positive but is " << refresh_rate
                  << "; using " << kFallbackRefreshRate << " instead." << std::endl;
        refresh_rate = kFallbackRefreshRate;
    }
}
