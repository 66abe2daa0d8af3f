// The game's sounds: each one a WAV file of the asset tree, made by the asset generator.
#pragma once

#include <array>
#include <string>

enum class Sound {
    EngineLoop,   ///< the main thrust's hum, looped; pitch and loudness follow W and S
    SideHiss,     ///< the side thrusters (A, D), looped
    RollBurst,    ///< a short burst as a roll (Q, E) begins
    BrakeWhoosh,  ///< a falling whoosh as the brake begins
    Impact,       ///< a metallic hit; loudness follows the damage
    Crunch,       ///< a container destroyed
    Explosion,    ///< the ship destroyed
    LossSting,    ///< after the explosion: the flight is lost
    Chime,        ///< the finish
    BrightChime,  ///< the finish of a new best
    GhostHum,     ///< the ghost, looped
    Music,        ///< under everything, looped
};

constexpr std::array<Sound, 12> kAllSounds = {
    Sound::EngineLoop, Sound::SideHiss, Sound::RollBurst, Sound::BrakeWhoosh, Sound::Impact, Sound::Crunch,
    Sound::Explosion,  Sound::LossSting, Sound::Chime,    Sound::BrightChime, Sound::GhostHum, Sound::Music};

/// The file's name without folder or extension, e.g. "engine_loop".
const char* soundName(Sound sound);
/// "assets/sounds/<name>.wav".
std::string soundPath(Sound sound);
