#include "core/Settings.h"

#include <INIReader.h>

#include <iostream>

namespace {
constexpr int32_t kFallbackRefreshRate = 60;
}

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
    report_timings = reader.GetBoolean("performance", "report_timings", report_timings);

    // The frame loop waits 1/refresh_rate seconds per frame; zero or less would wait forever.
    if (refresh_rate <= 0) {
        std::cout << "WARNING: refresh_rate in '" << path << "' must be positive but is " << refresh_rate
                  << "; using " << kFallbackRefreshRate << " instead." << std::endl;
        refresh_rate = kFallbackRefreshRate;
    }
}
