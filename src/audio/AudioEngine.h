// Sound through OpenAL Soft: the listener at the camera, the flight's sounds where they happen
// (one-shot effects and the flight's loops), and the music under everything, each at its volume.
// Without a device, or with sound turned off, it says so once and every call does nothing; the
// frame never waits on it.
#pragma once

#include "audio/Sounds.h"

#include <glm/glm.hpp>

#include <ostream>

/// How loud: the master volume and the two groups under it, each from 0 to 1.
struct AudioLevels {
    float master = 0.8f;
    float effects = 1.0f;
    float music = 0.5f;
};

/// One sound of the flight, played once where it happens.
struct SoundCue {
    Sound sound = Sound::Impact;
    glm::vec3 position{0.0f};  ///< in the world; at the listener itself when `atListener`
    float gain = 1.0f;         ///< before the effects volume
    float pitch = 1.0f;
    bool atListener = false;   ///< heard without place or distance (the loss sting)
};

/// The flight's sounds that go on while their cause does; set every frame.
enum class FlightLoop { Engine, SideHiss, Ghost };

class AudioEngine;
