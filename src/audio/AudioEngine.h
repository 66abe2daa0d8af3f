// Sound through OpenAL Soft: the listener at the camera, the flight's sounds where they happen
// (one-shot effects and the flight's loops), and the music under everything, each at its volume.
// Without a device, or with sound turned off, it says so once and every call does nothing; the
// frame never waits on it.
#pragma once

#include "audio/Sounds.h"

#include <glm/glm.hpp>

#include <memory>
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
    /// Seconds after `play` that the sound starts, to the nearest 1/60 s: the steps a frame runs
    /// together keep their spacing.
    float delay = 0.0f;
};

/// The flight's sounds that go on while their cause does; set every frame.
enum class FlightLoop { Engine, SideHiss, Ghost };

class AudioEngine {
public:
    /// With `enabled` false: one line says so and nothing is read or opened. Otherwise reads every
    /// sound of `kAllSounds` from its file (a missing or damaged one is fatal, with or without a
    /// device), then opens the default device: one line names it, or says why there is no sound.
    /// The music starts at once.
    AudioEngine(bool enabled, const AudioLevels& levels, std::ostream& out);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// A device is open: the calls below are heard.
    bool active() const;

    /// Where the camera is and where it looks; once a frame. A direction of no length, or `up`
    /// along `forward`, keeps the orientation before.
    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    /// Plays `cue` once, at `cue.gain` times the effects volume. While the flight is paused the
    /// cue is dropped: nothing in the flight happens then.
    void play(const SoundCue& cue);
    /// The loop's sound at `position`, at `gain` times the effects volume and at `pitch`; set every
    /// frame. At gain 0 the loop stops, and starts from its beginning when the gain returns.
    void setLoop(FlightLoop loop, const glm::vec3& position, float gain, float pitch);
    /// Pauses every effect and loop of the flight, or resumes them; the music plays on.
    void pauseFlight(bool paused);
    /// A new flight: every effect stops, every loop is silent until set again, and a pause ends.
    void stopFlight();
    /// Muted, nothing is heard, but everything keeps playing. Kept without a device too.
    void setMuted(bool muted);
    bool muted() const;

private:
    struct Output;
    /// The device and all that plays on it; null without sound.
    std::unique_ptr<Output> output;
    bool mutedNow = false;
};
