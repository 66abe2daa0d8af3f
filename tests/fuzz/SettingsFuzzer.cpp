// Random bytes as the settings file: parsing must neither crash nor hang, and every value that
// leaves the constructor must be one the engine can use.
#include "core/Settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vorn-settings-fuzz-" + std::to_string(getpid()) + ".ini";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::cout.setstate(std::ios::failbit);  // the warning lines are expected; keep the log readable
    const Settings settings(path);
    std::cout.clear();
    // What the engine relies on: a frame cap that ends its wait, a camera and a light that give a
    // picture, and performance values within the ranges the passes are built for (NaN fails every
    // comparison below; infinities fail the explicit checks).
    const bool usable = settings.refresh_rate > 0 && settings.fov >= 1.0f && settings.fov <= 179.0f &&
                        settings.near > 0.0f && settings.far > settings.near && std::isfinite(settings.far) &&
                        settings.brightness >= 0.0f && std::isfinite(settings.brightness) &&
                        settings.shadow_map_size >= 256 && settings.shadow_map_size <= 8192 &&
                        (settings.bloom_resolution_divisor == 1 || settings.bloom_resolution_divisor == 2 ||
                         settings.bloom_resolution_divisor == 4) &&
                        settings.render_scale >= 0.25f && settings.render_scale <= 1.0f &&
                        settings.target_frame_rate >= 0 && settings.target_frame_rate <= 1000 &&
                        settings.min_render_scale >= 0.25f && settings.min_render_scale <= 1.0f;
    if (!usable) {
        std::cerr << "unusable settings: refresh_rate " << settings.refresh_rate << ", fov " << settings.fov
                  << ", near " << settings.near << ", far " << settings.far << ", brightness "
                  << settings.brightness << ", shadow_map_size " << settings.shadow_map_size
                  << ", bloom_resolution_divisor " << settings.bloom_resolution_divisor << ", render_scale "
                  << settings.render_scale << ", target_frame_rate " << settings.target_frame_rate
                  << ", min_render_scale " << settings.min_render_scale << std::endl;
        std::abort();
    }
    return 0;
}
