/*
 * Maps each sound to a bare name and builds its WAV path from that; Sound::Chime, for one, gives
 * assets/sounds/chime.wav.
 */
#include "audio/Sounds.h"

const char* soundName(Sound sound) {
    switch (sound) {
        case Sound::EngineLoop: return "engine_loop";
        case Sound::SideHiss: return "side_hiss_loop";
        case Sound::RollBurst: return "roll_burst";
        case Sound::BrakeWhoosh: return "brake_whoosh";
        case Sound::Impact: return "impact";
        case Sound::Crunch: return "crunch";
        case Sound::Explosion: return "explosion";
        case Sound::LossSting: return "loss_sting";
        case Sound::Chime: return "chime";
        case Sound::BrightChime: return "chime_best";
        case Sound::GhostHum: return "ghost_hum_loop";
        case Sound::Music: return "music_loop";
    }
    // Only a value outside the enum gets here, as the switch returns for each enumerator.
    return "";
}

std::string soundPath(Sound sound) { return std::string("assets/sounds/") + soundName(sound) + ".wav"; }

