// The user-tunable values of "assets/settings.ini", each with a built-in default.
#pragma once

#include <cstdint>
#include <string>

struct Settings {
    /// Reads the file once; a missing file prints an error line and leaves every default.
    explicit Settings(const std::string& path);

    int32_t width = 800;
    int32_t height = 800;
    bool fullscreen = false;
    float brightness = 1.0f;
    std::string title = "VORN 2021";
    float fov = 60.0f;  ///< vertical field of view in degrees
    float near = 0.1f;
    float far = 100.0f;
    float aspect = 1.0f;  ///< width / height; not settable in the file
    int32_t refresh_rate = 60;  ///< frame-rate cap; always positive after construction
    bool present_mode_immediate = false;
    // Section "performance": speed against quality. Every default is the full-quality value;
    // values out of range fall back to it with a warning.
    int32_t shadow_map_size = 2048;        ///< texels along each side of the shadow map: 256 to 8192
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
    int32_t target_frame_rate = 0;
    float min_render_scale = 0.5f;
    // Section "physics".
    /// Steps of exactly 1/60 s however long the frames are (the same game at any frame rate);
    /// false: one step per frame of the frame's own length.
    bool fixed_steps = true;
    // Section "game".
    bool ghost = true;  ///< a ghost of the best flight (or of --ghost's) flies beside the ship
};
