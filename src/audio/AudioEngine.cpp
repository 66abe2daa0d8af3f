#include "audio/AudioEngine.h"

#include "audio/SoundFile.h"
#include "core/StepAccumulator.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Enough for a crash with its crunch and the bursts around it; a cue beyond them takes the oldest.
constexpr size_t kEffectVoices = 24;
constexpr std::array<FlightLoop, 3> kLoops = {FlightLoop::Engine, FlightLoop::SideHiss, FlightLoop::Ghost};
// Closer than this a sound is as loud as at the listener; a hit 10 m away is heard at 3/10 of that.
constexpr float kReferenceDistance = 3.0f;
// `up` closer to `forward` than this (the sine of the angle between them) gives no orientation.
constexpr float kSmallestSine = 1e-3f;
// A cue's delay is queued before it as this much silence, a physics step's length, repeated.
constexpr int kDelaysPerSecond = static_cast<int>(1.0 / StepAccumulator::kStepSeconds + 0.5);
// Longer than any frame's steps could call for: 8 steps of 1/60 s.
constexpr int kLongestDelay = 8;

const char* alErrorName(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME: return "AL_INVALID_NAME";
        case AL_INVALID_ENUM: return "AL_INVALID_ENUM";
        case AL_INVALID_VALUE: return "AL_INVALID_VALUE";
        case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION";
        case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY";
        default: return "an unknown OpenAL error";
    }
}

const char* alcErrorName(ALCenum error) {
    switch (error) {
        case ALC_NO_ERROR: return "no error given";
        case ALC_INVALID_DEVICE: return "ALC_INVALID_DEVICE";
        case ALC_INVALID_CONTEXT: return "ALC_INVALID_CONTEXT";
        case ALC_INVALID_ENUM: return "ALC_INVALID_ENUM";
        case ALC_INVALID_VALUE: return "ALC_INVALID_VALUE";
        case ALC_OUT_OF_MEMORY: return "ALC_OUT_OF_MEMORY";
        default: return "an unknown ALC error";
    }
}

Sound soundOf(FlightLoop loop) {
    switch (loop) {
        case FlightLoop::Engine: return Sound::EngineLoop;
        case FlightLoop::SideHiss: return Sound::SideHiss;
        case FlightLoop::Ghost: return Sound::GhostHum;
    }
    return Sound::EngineLoop;
}

size_t indexOf(Sound sound) {
    return static_cast<size_t>(std::find(kAllSounds.begin(), kAllSounds.end(), sound) - kAllSounds.begin());
}

size_t indexOf(FlightLoop loop) {
    return static_cast<size_t>(std::find(kLoops.begin(), kLoops.end(), loop) - kLoops.begin());
}

// OpenAL refuses what is not finite, and a negative gain or a pitch of 0 or less; rather than an
// error line every frame, such a value gives silence (a gain) or the sound as recorded (a pitch).
float usableGain(float gain) { return std::isfinite(gain) && gain > 0.0f ? gain : 0.0f; }
float usablePitch(float pitch) { return std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f; }
float usableLevel(float level) { return std::isfinite(level) ? std::min(std::max(level, 0.0f), 1.0f) : 0.0f; }

bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool playingOrPaused(ALint state) { return state == AL_PLAYING || state == AL_PAUSED; }

}  // namespace

struct AudioEngine::Output {
    Output(const AudioLevels& levels, std::ostream& out)
        : out(out), levels{usableLevel(levels.master), usableLevel(levels.effects), usableLevel(levels.music)} {}
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /// Opens the default device and sets up everything that plays; false with `fault` saying why.
    bool open(const std::vector<SoundSamples>& sounds);

    /// The one place OpenAL's errors are read: whether the calls since the last look failed. In the
    /// set-up the first failure becomes the fault; after it, each kind of failure is one line.
    bool failed(const std::string& operation);

    ALint state(ALuint source) const;
    void setListenerGain(bool muted);
    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    void play(const SoundCue& cue);
    void setLoop(FlightLoop loop, const glm::vec3& position, float gain, float pitch);
    /// The voices' and the loops' sources: everything but the music.
    std::vector<ALuint> flightSources() const;
    void pauseFlight(bool pause);
    void stopFlight();

    std::ostream& out;
    const AudioLevels levels;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    std::string fault;
    bool settingUp = true;
    std::set<std::string> reported;

    std::vector<ALuint> buffers;  ///< in the order of kAllSounds
    ALuint silence = 0;           ///< 1/60 s of it, queued before a delayed cue
    int silenceRate = 0;          ///< its sample rate; sounds of another rate are not delayed
    std::vector<ALuint> sources;  ///< every source: the effects' voices, the loops, the music
    struct Voice {
        ALuint source = 0;
        uint64_t started = 0;  ///< which cue it plays, counted from 1; 0: none yet
    };
    std::vector<int> soundRates;  ///< of each buffer
    std::array<Voice, kEffectVoices> voices{};
    struct Loop {
        ALuint source = 0;
        float gain = 0.0f;  ///< as last set, with the effects volume
    };
    std::array<Loop, kLoops.size()> loops{};
    ALuint music = 0;
    uint64_t cues = 0;
    bool paused = false;
};

AudioEngine::Output::~Output() {
    if (context != nullptr) {
        alcMakeContextCurrent(context);
        if (!sources.empty()) {
            alSourceStopv(static_cast<ALsizei>(sources.size()), sources.data());
            alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        }
        if (!buffers.empty()) {
            alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        }
        if (silence != 0) {
            alDeleteBuffers(1, &silence);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

bool AudioEngine::Output::failed(const std::string& operation) {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return false;
    }
    const std::string what = operation + " failed with " + alErrorName(error);
    if (settingUp) {
        if (fault.empty()) {
            fault = what;
        }
    } else if (reported.insert(what).second) {
        out << "WARNING: sound: " << what << std::endl;
    }
    return true;
}

bool AudioEngine::Output::open(const std::vector<SoundSamples>& sounds) {
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        fault = "no audio device could be opened";
        return false;
    }
    const ALCenum nameKind =
        alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER;
    const ALCchar* deviceName = alcGetString(device, nameKind);
    name = deviceName != nullptr ? deviceName : "";
    context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        fault = "the audio device \"" + name + "\" gave no context (" + alcErrorName(alcGetError(device)) + ")";
        return false;
    }
    if (alcMakeContextCurrent(context) != ALC_TRUE) {
        fault = "the audio device's context could not be made current (" +
                std::string(alcErrorName(alcGetError(device))) + ")";
        return false;
    }
    alGetError();  // nothing before this context counts

    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    buffers.assign(sounds.size(), 0);
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    if (failed("making the sound buffers")) {
        buffers.clear();
        return false;
    }
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundSamples& sound = sounds[i];
        soundRates.push_back(sound.sampleRate);
        alBufferData(buffers[i], AL_FORMAT_MONO16, sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
        if (failed(std::string("loading ") + soundPath(kAllSounds[i]))) {
            return false;
        }
    }

    if (!sounds.empty()) {
        silenceRate = sounds.front().sampleRate;
        const std::vector<int16_t> quiet(static_cast<size_t>(silenceRate / kDelaysPerSecond), 0);
        alGenBuffers(1, &silence);
        alBufferData(silence, AL_FORMAT_MONO16, quiet.data(), static_cast<ALsizei>(quiet.size() * sizeof(int16_t)),
                     silenceRate);
        if (failed("making the silence that delays a sound")) {
            return false;
        }
    }

    sources.assign(voices.size() + loops.size() + 1, 0);
    alGenSources(static_cast<ALsizei>(sources.size()), sources.data());
    if (failed("making " + std::to_string(sources.size()) + " sound sources")) {
        sources.clear();
        return false;
    }
    size_t next = 0;
    for (Voice& voice : voices) {
        voice.source = sources[next++];
    }
    for (size_t i = 0; i < loops.size(); ++i) {
        loops[i].source = sources[next++];
        alSourcei(loops[i].source, AL_BUFFER, static_cast<ALint>(buffers[indexOf(soundOf(kLoops[i]))]));
        alSourcei(loops[i].source, AL_LOOPING, AL_TRUE);
        alSourcef(loops[i].source, AL_GAIN, 0.0f);
    }
    music = sources[next++];
    for (ALuint source : sources) {
        alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    }
    // Under everything, wherever the camera goes.
    alSourcei(music, AL_BUFFER, static_cast<ALint>(buffers[indexOf(Sound::Music)]));
    alSourcei(music, AL_LOOPING, AL_TRUE);
    alSourcei(music, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(music, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(music, AL_GAIN, levels.music);
    setListenerGain(false);
    alSourcePlay(music);
    if (failed("setting up the sources and the music")) {
        return false;
    }
    settingUp = false;
    return true;
}

ALint AudioEngine::Output::state(ALuint source) const {
    ALint value = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &value);
    return value;
}

void AudioEngine::Output::setListenerGain(bool muted) {
    alListenerf(AL_GAIN, muted ? 0.0f : levels.master);
    failed("muting");
}

void AudioEngine::Output::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    if (isFinite(position)) {
        alListener3f(AL_POSITION, position.x, position.y, position.z);
    }
    const float lengths = glm::length(forward) * glm::length(up);
    if (isFinite(forward) && isFinite(up) && std::isfinite(lengths) && lengths > 0.0f &&
        glm::length(glm::cross(forward, up)) > kSmallestSine * lengths) {
        const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    failed("placing the listener");
}

void AudioEngine::Output::play(const SoundCue& cue) {
    const float gain = usableGain(cue.gain) * levels.effects;
    if (paused || !(gain > 0.0f) || (!cue.atListener && !isFinite(cue.position))) {
        return;
    }
    // A free voice, else the one playing the oldest cue.
    Voice* chosen = &voices[0];
    for (Voice& voice : voices) {
        if (!playingOrPaused(state(voice.source))) {
            chosen = &voice;
            break;
        }
        if (voice.started < chosen->started) {
            chosen = &voice;
        }
    }
    const ALuint source = chosen->source;
    const glm::vec3 position = cue.atListener ? glm::vec3(0.0f) : cue.position;
    alSourceStop(source);
    const ALuint buffer = buffers[indexOf(cue.sound)];
    const int delaySteps = std::isfinite(cue.delay) ? std::clamp(static_cast<int>(std::lround(cue.delay *
                                                                     kDelaysPerSecond)), 0, kLongestDelay)
                                                    : 0;
    if (delaySteps > 0 && soundRates[indexOf(cue.sound)] == silenceRate) {
        // The delay as silence queued before the sound, so that it starts exactly that much later
        // on the device's own clock.
        std::vector<ALuint> queue(static_cast<size_t>(delaySteps), silence);
        queue.push_back(buffer);
        alSourcei(source, AL_BUFFER, 0);
        alSourceQueueBuffers(source, static_cast<ALsizei>(queue.size()), queue.data());
    } else {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    alSourcei(source, AL_SOURCE_RELATIVE, cue.atListener ? AL_TRUE : AL_FALSE);
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, usablePitch(cue.pitch));
    alSourcePlay(source);
    chosen->started = ++cues;
    failed(std::string("playing ") + soundName(cue.sound));
}

void AudioEngine::Output::setLoop(FlightLoop which, const glm::vec3& position, float gain, float pitch) {
    Loop& loop = loops[indexOf(which)];
    loop.gain = usableGain(gain) * levels.effects;
    if (isFinite(position)) {
        alSource3f(loop.source, AL_POSITION, position.x, position.y, position.z);
    }
    alSourcef(loop.source, AL_GAIN, loop.gain);
    alSourcef(loop.source, AL_PITCH, usablePitch(pitch));
    const ALint now = state(loop.source);
    if (!(loop.gain > 0.0f)) {
        if (playingOrPaused(now)) {
            alSourceStop(loop.source);
        }
    } else if (!paused && now != AL_PLAYING) {
        alSourcePlay(loop.source);
    }
    failed(std::string("setting the loop ") + soundName(soundOf(which)));
}

std::vector<ALuint> AudioEngine::Output::flightSources() const {
    std::vector<ALuint> flight;
    for (const Voice& voice : voices) {
        flight.push_back(voice.source);
    }
    for (const Loop& loop : loops) {
        flight.push_back(loop.source);
    }
    return flight;
}

void AudioEngine::Output::pauseFlight(bool pause) {
    if (pause == paused) {
        return;
    }
    paused = pause;
    std::vector<ALuint> changing;
    for (ALuint source : flightSources()) {
        const ALint now = state(source);
        if (pause ? now == AL_PLAYING : now == AL_PAUSED) {
            changing.push_back(source);
        }
    }
    if (!pause) {
        // A loop given a gain while paused starts now.
        for (const Loop& loop : loops) {
            if (loop.gain > 0.0f && !playingOrPaused(state(loop.source))) {
                changing.push_back(loop.source);
            }
        }
    }
    if (!changing.empty()) {
        const auto count = static_cast<ALsizei>(changing.size());
        pause ? alSourcePausev(count, changing.data()) : alSourcePlayv(count, changing.data());
    }
    failed(pause ? "pausing the flight" : "resuming the flight");
}

void AudioEngine::Output::stopFlight() {
    paused = false;
    for (Loop& loop : loops) {
        loop.gain = 0.0f;
        alSourcef(loop.source, AL_GAIN, 0.0f);
    }
    const std::vector<ALuint> flight = flightSources();
    alSourceStopv(static_cast<ALsizei>(flight.size()), flight.data());
    failed("stopping the flight");
}

AudioEngine::AudioEngine(bool enabled, const AudioLevels& levels, std::ostream& out) {
    if (!enabled) {
        out << "ENGINE: no sound: [audio] enabled = false" << std::endl;
        return;
    }
    // All of them before any device, so that a damaged install is told on a machine without one.
    std::vector<SoundSamples> sounds;
    for (Sound sound : kAllSounds) {
        sounds.push_back(readSoundFile(soundPath(sound)));
    }
    auto opened = std::make_unique<Output>(levels, out);
    if (!opened->open(sounds)) {
        out << "ENGINE: no sound: " << opened->fault << std::endl;
        return;
    }
    out << "ENGINE: sound through \"" << opened->name << "\"" << std::endl;
    output = std::move(opened);
}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::active() const { return output != nullptr; }

void AudioEngine::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    if (output) {
        output->setListener(position, forward, up);
    }
}

void AudioEngine::play(const SoundCue& cue) {
    if (output) {
        output->play(cue);
    }
}

void AudioEngine::setLoop(FlightLoop loop, const glm::vec3& position, float gain, float pitch) {
    if (output) {
        output->setLoop(loop, position, gain, pitch);
    }
}

void AudioEngine::pauseFlight(bool paused) {
    if (output) {
        output->pauseFlight(paused);
    }
}

void AudioEngine::stopFlight() {
    if (output) {
        output->stopFlight();
    }
}

void AudioEngine::setMuted(bool muted) {
    // Asked every frame; the device hears of a change only.
    if (muted == mutedNow) {
        return;
    }
    mutedNow = muted;
    if (output) {
        output->setListenerGain(muted);
    }
}

bool AudioEngine::muted() const { return mutedNow; }
