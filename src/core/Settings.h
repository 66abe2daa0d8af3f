// The user-tunable values of "assets/settings.ini" and of the player's own settings file, each with
// a built-in default.
#pragma once

#include "core/Course.h"
#include "core/PerformanceDefaults.h"

#include <cstdint>
#include <string>

#include <vulkan/vulkan.h>

class INIReader;

/// The [performance] keys are the inherited fields. Until `choosePerformance` they hold the full
/// set with the files' keys; the engine calls it as soon as the device is chosen, before anything
/// reads them.
struct Settings : PerformanceSettings {
    /// Reads the shipped file, then the player's own file at `userPath` when there is one there
    /// (empty: none), whose keys override the shipped file's one by one. A missing shipped file
    /// prints an error line and leaves every default; a missing user file is not mentioned. A value
    /// outside its limits is named in a warning with its file and leaves the value before it: the
    /// shipped file's, or the default. Neither file is ever written.
    explicit Settings(const std::string& shippedPath, const std::string& userPath = "");

    /// Puts the values of the device's set, with the written keys over it, into the [performance]
    /// fields and prints the start line that says so.
    void choosePerformance(VkPhysicalDeviceType deviceType, const std::string& deviceName);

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
    /// Section "performance": what the files wrote (each value within its limits). Out-of-range
    /// values are left out with a warning, so that the earlier file or the device's set decides.
    WrittenPerformance performanceWritten;
    // Section "physics".
    /// Steps of exactly 1/60 s however long the frames are (the same game at any frame rate);
    /// false: one step per frame of the frame's own length.
    bool fixed_steps = true;
    // Section "game".
    bool ghost = true;  ///< a ghost of the best flight (or of --ghost's) flies beside the ship
    bool pause_when_unfocused = true;  ///< a flight from the keyboard pauses when the window loses focus
    CourseChoice course;  ///< the course flown, unless the command line says another; "daily": today's
    // Section "audio": each volume from 0 (silent) to 1.
    float volume = 0.8f;          ///< everything the game plays
    float effects_volume = 1.0f;  ///< the flight's sounds, under `volume`
    float music_volume = 0.5f;    ///< the music, under `volume`
    bool audio_enabled = true;    ///< false: no device is opened and no sound file read

private:
    /// Takes every key `reader` holds from the file at `path` over the values so far.
    void take(const INIReader& reader, const std::string& path);
    /// Reads the player's own file at `path` when one is there.
    void takeUserFile(const std::string& path);
};

/// The player's own settings file: `$XDG_CONFIG_HOME/vorn/settings.ini`, or
/// `$HOME/.config/vorn/settings.ini` when XDG_CONFIG_HOME is unset, empty or relative; empty when
/// neither names an absolute folder.
std::string userSettingsPath(const char* xdgConfigHome, const char* home);
/// The same from the environment.
std::string userSettingsPath();
