#include "core/Settings.h"

#include "core/UserFiles.h"

#include <INIReader.h>

#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

namespace {

/// `value` as a float when it is finite as one (beyond float's range the narrowing itself would be
/// undefined).
std::optional<float> finiteFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
        return static_cast<float>(value);
    }
    return std::nullopt;
}

template <typename Value>
std::string text(Value value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename Value>
void warnAndReplace(const std::string& path, const char* key, Value value, const std::string& expectation,
                    const std::string& replacement) {
    std::cout << "WARNING: " << key << " in '" << path << "' must be " << expectation << " but is " << value
              << "; using " << replacement << " instead." << std::endl;
}

/// `value` when `allowed` says so, else a warning naming the key and `fallback`.
int32_t checked(const std::string& path, const char* key, int32_t value, int32_t fallback, bool allowed,
                const char* expectation) {
    if (allowed) {
        return value;
    }
    warnAndReplace(path, key, value, expectation, text(fallback));
    return fallback;
}

/// The key's value when the file gives one that parses. `read(fallback)` asks inih, which hands back
/// the fallback for a missing or unparsable value: a value that comes back for both 0 and 1 is the
/// file's own.
template <typename Value, typename Read>
std::optional<Value> ownValue(Read read) {
    const Value forZero = read(Value(0));
    const Value forOne = read(Value(1));
    if (forZero == Value(0) && forOne == Value(1)) {
        return std::nullopt;
    }
    return forZero;
}

/// Takes a [performance] key the file gives into `written` when `allowed` accepts it; a value
/// outside its limits is named in a warning and leaves `written` as it was: an earlier file's value,
/// or none, so that the device's set decides. An unparsable value is passed over, as for every key.
template <typename Value, typename Stored, typename Read, typename Allowed>
void takePerformance(const std::string& path, const char* key, Read read, Allowed allowed,
                     const char* expectation, std::optional<Stored>& written) {
    const std::optional<Value> value = ownValue<Value>(read);
    if (!value) {
        return;
    }
    if (allowed(*value)) {
        written = static_cast<Stored>(*value);
        return;
    }
    warnAndReplace(path, key, *value, expectation, written ? text(*written) : "the quality set's value");
}

}  // namespace

Settings::Settings(const std::string& shippedPath, const std::string& userPath) {
    const INIReader shipped(shippedPath);
    if (shipped.ParseError() < 0) {
        std::cout << "ERROR: Failed to load '" << shippedPath << "'. Using default values instead." << std::endl;
    }
    // A syntax error (positive status) is not reported: the lines around it still count.
    take(shipped, shippedPath);
    if (!userPath.empty()) {
        takeUserFile(userPath);
    }
    aspect = static_cast<float>(width) / static_cast<float>(height);
    static_cast<PerformanceSettings&>(*this) = performanceFor(QualitySet::Full, performanceWritten);
}

void Settings::takeUserFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::not_found) {
        return;
    }
    // Opening a pipe left at that name would stall the start.
    if (type != std::filesystem::file_type::regular) {
        std::cout << "WARNING: \"" << path << "\" is not a settings file; the shipped settings stay." << std::endl;
        return;
    }
    const INIReader user(path);
    if (user.ParseError() < 0) {
        std::cout << "WARNING: \"" << path << "\" cannot be read; the shipped settings stay." << std::endl;
        return;
    }
    std::cout << "ENGINE: settings from \"" << path << "\" override the shipped ones" << std::endl;
    take(user, path);
}

void Settings::take(const INIReader& reader, const std::string& path) {
    // Every key the file leaves out, or cannot be parsed, keeps the value before this file.
    width = static_cast<int32_t>(reader.GetInteger("window", "width", width));
    height = static_cast<int32_t>(reader.GetInteger("window", "height", height));
    // Outside these limits there is no picture to speak of: no field of view, an empty depth
    // range, negative light.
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
    const float nearBefore = near;
    near = real("camera", "near", near, [](float value) { return value > 0.0f; }, "above 0");
    const double farValue = reader.GetReal("camera", "far", far);
    const std::optional<float> farNarrowed = finiteFloat(farValue);
    if (farNarrowed && *farNarrowed > near) {
        far = *farNarrowed;
    } else {
        const std::string expectation = "above near (" + text(near) + ")";
        std::string replacement = text(far);
        if (near >= far) {
            // A near plane beyond the far plane before this file cannot stay either.
            near = nearBefore;
            replacement = "near " + text(near) + " and far " + replacement;
        }
        warnAndReplace(path, "far", farValue, expectation, replacement);
    }
    // The frame loop waits 1/refresh_rate seconds per frame; zero or less would wait forever.
    const auto rate = static_cast<int32_t>(reader.GetInteger("window", "refresh_rate", refresh_rate));
    refresh_rate = checked(path, "refresh_rate", rate, refresh_rate, rate > 0, "positive");
    present_mode_immediate = reader.GetBoolean("window", "present_mode_immediate", present_mode_immediate);

    const auto integerKey = [&](const char* key, auto allowed, const char* expectation,
                                std::optional<int32_t>& written) {
        takePerformance<long>(
            path, key, [&](long fallback) { return reader.GetInteger("performance", key, fallback); }, allowed,
            expectation, written);
    };
    const auto shareKey = [&](const char* key, std::optional<float>& written) {
        takePerformance<double>(
            path, key, [&](double fallback) { return reader.GetReal("performance", key, fallback); },
            [](double value) { return value >= 0.25 && value <= 1.0; }, "between 0.25 and 1", written);
    };
    const auto switchKey = [&](const char* key, std::optional<bool>& written) {
        takePerformance<bool>(
            path, key, [&](bool fallback) { return reader.GetBoolean("performance", key, fallback); },
            [](bool) { return true; }, "", written);
    };
    WrittenPerformance& written = performanceWritten;
    integerKey("shadow_map_size", [](long value) { return value >= 256 && value <= 8192; }, "between 256 and 8192",
               written.shadow_map_size);
    integerKey("bloom_resolution_divisor", [](long value) { return value == 1 || value == 2 || value == 4; },
               "1, 2 or 4", written.bloom_resolution_divisor);
    switchKey("trilinear_material_maps", written.trilinear_material_maps);
    switchKey("pacing_sleeps_when_due", written.pacing_sleeps_when_due);
    switchKey("depth_prepass", written.depth_prepass);
    shareKey("render_scale", written.render_scale);
    switchKey("report_timings", written.report_timings);
    integerKey("target_frame_rate", [](long value) { return value >= 0 && value <= 1000; },
               "between 0 (off) and 1000", written.target_frame_rate);
    shareKey("min_render_scale", written.min_render_scale);
    switchKey("sh_irradiance", written.sh_irradiance);
    switchKey("analytic_brdf", written.analytic_brdf);
    switchKey("hardware_shadow_compare", written.hardware_shadow_compare);
    switchKey("coarse_reflections", written.coarse_reflections);

    fixed_steps = reader.GetBoolean("physics", "fixed_steps", fixed_steps);
    ghost = reader.GetBoolean("game", "ghost", ghost);
    pause_when_unfocused = reader.GetBoolean("game", "pause_when_unfocused", pause_when_unfocused);
    if (reader.HasValue("game", "course")) {
        const std::string value = reader.Get("game", "course", "");
        if (!readCourseChoice(value, utcDate(std::time(nullptr)), course).empty()) {
            warnAndReplace(path, "course", "\"" + value + "\"", "a whole number from 1 to 9999 or daily",
                           std::to_string(course.number));
        }
    }

    const auto share = [](float value) { return value >= 0.0f && value <= 1.0f; };
    volume = real("audio", "volume", volume, share, "between 0 and 1");
    effects_volume = real("audio", "effects_volume", effects_volume, share, "between 0 and 1");
    music_volume = real("audio", "music_volume", music_volume, share, "between 0 and 1");
    audio_enabled = reader.GetBoolean("audio", "enabled", audio_enabled);
}

void Settings::choosePerformance(VkPhysicalDeviceType deviceType, const std::string& deviceName) {
    static_cast<PerformanceSettings&>(*this) = performanceFor(deviceType, performanceWritten);
    std::cout << qualityLine(deviceType, deviceName, performanceWritten) << std::endl;
}

std::string userSettingsPath(const char* xdgConfigHome, const char* home) {
    return userFilePath(xdgConfigHome, home, ".config", "settings.ini");
}

std::string userSettingsPath() { return userSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }
