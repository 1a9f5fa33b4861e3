/*
 * Opens a device for the requested mode and shares its one context among the audio components. A
 * null context_ means silence, and the methods that would reach OpenAL test it first. Source names
 * go out through AcquireSource and return through ReleaseSource for reuse. BufferOf uploads a clip
 * on first need and remembers it by id. LateFrame ties it together each frame: positions first,
 * then loopback rendering, then the sources' own bookkeeping, and last the buffers of vanished
 * clips.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr int kMaxErrorsLogged = 20;  // an error repeated every frame should not flood the log

AudioMode ModeFromEnvironment() {
    const char* text = std::getenv("VELMORA_AUDIO");
    // Unset and empty count as no choice, so neither is warned about.
    if (!text || !*text) return AudioMode::Default;
    const std::string value(text);
    if (value == "default") return AudioMode::Default;
    if (value == "silent") return AudioMode::Silent;
    if (value == "loopback") return AudioMode::Loopback;
    spdlog::warn("VELMORA_AUDIO='{}' is not one of default, silent, loopback; using the default device", value);
    return AudioMode::Default;
}

// The environment is read once, on the first call. SetDefaultMode also comes through here, so its
// value replaces the environment's even when it is called first.
AudioMode& DefaultModeSlot() {
    static AudioMode mode = ModeFromEnvironment();
    return mode;
}

// Engine axes (+Z forward) to OpenAL's (-Z ahead).
void ToAl(const glm::vec3& v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

// --- making and finding ---------------------------------------------------------------------

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* system = engine.GetSystem<AudioSystem>()) return *system;
    return engine.AddSystem(std::make_unique<AudioSystem>(engine, DefaultMode()));
}

AudioSystem& AudioSystem::Configure(Engine& engine, AudioMode mode) {
    if (AudioSystem* system = engine.GetSystem<AudioSystem>()) {
        // Compares with the mode asked for, not the one running: a system that wanted Default but
        // fell back to silence still accepts Default without an error.
        if (system->requested_ != mode)
            spdlog::error("audio already runs in {} mode; {} mode must be chosen before the first sound",
                          ModeName(system->requested_), ModeName(mode));
        return *system;
    }
    return engine.AddSystem(std::make_unique<AudioSystem>(engine, mode));
}

void AudioSystem::SetDefaultMode(AudioMode mode) { DefaultModeSlot() = mode; }
AudioMode AudioSystem::DefaultMode() { return DefaultModeSlot(); }

const char* AudioSystem::ModeName(AudioMode mode) {
    switch (mode) {
        case AudioMode::Default: return "default";
        case AudioMode::Silent: return "silent";
        case AudioMode::Loopback: return "loopback";
    }
    return "?";
}

// Both clocks start at the present time, so time that passed before the system existed is neither
// rendered nor reported to sources as mixed.
AudioSystem::AudioSystem(Engine& engine, AudioMode requested)
    : EngineSystem(SystemOrder::Audio), requested_(requested), timeBase_(engine.time().unscaledTime), lastMix_(timeBase_) {
    if (requested == AudioMode::Default) OpenDefault();
    if (requested == AudioMode::Loopback) OpenLoopback();
    // A device without a context is closed here because the destructor returns early when context_
    // is null. The system then stays silent for its whole life.
    if (!context_) {
        if (device_) alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    MakeCurrent();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);  // sources carry no velocity
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    ALCint mono = 0, stereo = 0;
    alcGetIntegerv(device_, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device_, ALC_STEREO_SOURCES, 1, &stereo);
    // A device that reports 255 mono and 1 stereo sources gives a limit of 256. The clamps keep a
    // negative count from lowering the sum.
    maxSources_ = std::max(0, mono) + std::max(0, stereo);
    Check("setting up the audio context");
    spdlog::info("audio: {} mode on '{}', {} sources", ModeName(requested_),
                 alcGetString(device_, ALC_DEVICE_SPECIFIER), maxSources_);
}

void AudioSystem::OpenDefault() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        spdlog::warn("audio: no output device could be opened; the game runs without sound");
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_) spdlog::warn("audio: the output device refused a context; the game runs without sound");
}

void AudioSystem::OpenLoopback() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        spdlog::error("audio: this OpenAL has no loopback device (ALC_SOFT_loopback); running silent");
        return;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // The order matters: the device is opened only once both function pointers are known, so a
    // failure on either leaves device_ null.
    if (!open || !renderSamples_ || !(device_ = open(nullptr))) {
        spdlog::error("audio: the loopback device could not be opened; running silent");
        return;
    }
    // Pairs of key and value, ended by 0. Render sizes its memory for this layout, so the channel
    // count and float type must agree with kLoopbackChannels and rendered_.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kLoopbackFrequency, 0};
    context_ = alcCreateContext(device_, attributes);
    if (!context_) spdlog::error("audio: the loopback device refused 48 kHz stereo floats; running silent");
}

AudioSystem::~AudioSystem() {
    if (!context_) return;
    MakeCurrent();
    // Sources first: a buffer attached to a source cannot be deleted.
    for (unsigned source : allSources_) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!allSources_.empty()) alDeleteSources(static_cast<ALsizei>(allSources_.size()), allSources_.data());
    for (auto& [id, upload] : buffers_) alDeleteBuffers(1, &upload.buffer);
    Check("closing the audio device");
    // Another engine's context may be the current one, and it is left in place. Our own must stop
    // being current before it is destroyed.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// --- the frame ------------------------------------------------------------------------------

void AudioSystem::LateFrame(Engine& engine) {
    const double now = engine.time().unscaledTime;
    // A clock that was set back counts as no time passed, so sources never receive a negative
    // step.
    const double mixed = std::max(0.0, now - lastMix_);
    lastMix_ = now;
    // Dead references go first, because the loops below call through the remaining ones without
    // testing them.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });

    if (context_) {
        MakeCurrent();
        UpdateListener();
        for (const auto& s : sources_) s->SyncPosition();
        if (renderSamples_) {
            // The target comes from the total time, not from this frame's share, so rounding
            // errors do not add up. With frames of 0.01001 s the totals are 480.48 and 960.96,
            // giving 480 and then 481 samples per channel; rounding each frame alone would lose
            // one.
            const auto target = static_cast<std::int64_t>(std::llround((now - timeBase_) * kLoopbackFrequency));
            if (target > renderedFrames_) Render(target - renderedFrames_);
        }
    }
    // Index loop: a finished source may be handed back but is never removed from here.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].Get()) s->AfterMix(mixed);
    // Runs after AfterMix, so a clip whose last holder lets go there loses its buffer in the same
    // frame.
    if (context_) FreeUnusedBuffers();
}

void AudioSystem::UpdateListener() {
    AudioListener* active = nullptr;
    int count = 0;
    for (const auto& l : listeners_) {
        if (!l->isActiveAndEnabled()) continue;
        // The first active listener in the order of Add wins; the loop goes on only to count the
        // others for the warning.
        if (!active) active = l.Get();
        ++count;
    }
    if (count > 1 && !warnedListeners_) {
        spdlog::warn("audio: {} audio listeners are active; only the one on '{}' is heard", count,
                     active->gameObject().name());
        warnedListeners_ = true;
    }
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};  // ahead, then up
    if (active) {
        const Transform& t = active->transform();
        ToAl(t.position(), position);
        // An unturned listener has forward (0, 0, 1), which becomes (0, 0, -1), the same as the
        // fallback above.
        ToAl(t.forward(), orientation);
        ToAl(t.up(), orientation + 3);
    }
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
    Check("placing the listener");
}

// Appends to what is already there: 800 frames add 1600 floats. The vector must grow before data()
// is taken, since resizing can move it. It keeps growing until TakeRendered empties it.
void AudioSystem::Render(std::int64_t frames) {
    const std::size_t start = rendered_.size();
    rendered_.resize(start + static_cast<std::size_t>(frames) * kLoopbackChannels);
    renderSamples_(device_, rendered_.data() + start, static_cast<ALCsizei>(frames));
    renderedFrames_ += frames;
}

// Leaves renderedFrames_ alone, because LateFrame compares that count with all the time since
// timeBase_; resetting it would render the past again.
std::vector<float> AudioSystem::TakeRendered() { return std::exchange(rendered_, {}); }

// --- sources and buffers --------------------------------------------------------------------

void AudioSystem::MakeCurrent() const {
    // The current context is shared by the whole process, so with several engines it may belong to
    // another one. The test avoids a needless switch.
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

unsigned AudioSystem::AcquireSource() {
    if (!context_) return 0;
    if (!freeSources_.empty()) {
        // A reused source keeps settings such as gain or pitch from its last user, since
        // ReleaseSource only stops it and detaches the buffer. Callers must set whatever they
        // depend on.
        const unsigned source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    ALuint source = 0;
    if (static_cast<int>(allSources_.size()) < maxSources_) {
        MakeCurrent();
        // Clears any older error, so the test after alGenSources sees only that call's result.
        Check("earlier audio calls");
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;  // the device's limit, not a fault
    }
    if (source == 0) {
        if (!warnedNoSources_)
            spdlog::warn("audio: all {} sources of the device are in use; further sounds play silently",
                         allSources_.size());
        warnedNoSources_ = true;
        return 0;
    }
    allSources_.push_back(source);
    return source;
}

void AudioSystem::ReleaseSource(unsigned source) {
    if (!context_ || source == 0) return;
    MakeCurrent();
    // Stopping comes first because OpenAL refuses to change the buffer of a playing source.
    // Detaching it lets the buffer be deleted later.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    Check("releasing a source");
    // Each acquired source must be released just once; a name listed twice would be handed to two
    // users.
    freeSources_.push_back(source);
}

unsigned AudioSystem::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    if (!context_ || !clip) return 0;
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    MakeCurrent();
    Check("earlier audio calls");
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        spdlog::error("audio: no buffer for clip '{}'; it plays silently", clip->name());
        return 0;
    }
    const bool stereo = clip->channels() == 2;
    if (clip->isFloat() && !floatBuffers_) {
        // Without float buffers: 16-bit, clipped to the representable range.
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(clip->samples()) * clip->channels());
        // Full scale 1.0 becomes 32767 and -1.0 becomes -32767. A sample of 1.5 is held at 32767,
        // where a bare cast could not represent it. Fractions are cut off, so 0.5 gives 16383.
        for (int f = 0; f < clip->samples(); ++f)
            for (int c = 0; c < clip->channels(); ++c)
                pcm[static_cast<std::size_t>(f) * clip->channels() + c] =
                    static_cast<std::int16_t>(std::clamp(clip->Sample(f, c) * 32767.0f, -32768.0f, 32767.0f));
        // OpenAL copies the samples during this call, so pcm may go out of scope afterwards.
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    } else {
        const ALenum format = clip->isFloat() ? (stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32)
                                              : (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
        alBufferData(buffer, format, clip->data(), static_cast<ALsizei>(clip->byteSize()), clip->frequency());
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        spdlog::error("audio: clip '{}' could not be uploaded (OpenAL error {:#x}); it plays silently", clip->name(),
                      error);
        // Nothing is stored for a failed upload, so the next request for the clip tries again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The entry holds the clip weakly; a shared pointer here would keep it alive and its buffer
    // would never be freed.
    buffers_.emplace(clip->id(), Upload{clip, buffer});
    return buffer;
}

bool AudioSystem::IsUploaded(const AudioClip& clip) const { return buffers_.count(clip.id()) != 0; }

void AudioSystem::FreeUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // Sources detach their buffer before they let go of the clip, so nothing holds this one.
        alDeleteBuffers(1, &it->second.buffer);
        Check("freeing a clip's buffer");
        it = buffers_.erase(it);
    }
}

void AudioSystem::Check(const char* what) {
    if (!context_) return;
    MakeCurrent();
    // Reading the error also clears it, so it is reported under the first Check that follows the
    // failing call.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return;
    // Kept even after logging has stopped, so TakeError still reports errors past the log limit.
    if (firstError_ == AL_NO_ERROR) firstError_ = error;
    if (errorsLogged_ < kMaxErrorsLogged) {
        const ALchar* text = alGetString(error);
        spdlog::error("audio: OpenAL error {:#x} ({}) while {}", error, text ? text : "?", what);
        if (++errorsLogged_ == kMaxErrorsLogged) spdlog::error("audio: further OpenAL errors are not logged");
    }
}

int AudioSystem::TakeError() {
    Check("the last audio calls");
    return std::exchange(firstError_, AL_NO_ERROR);
}

void AudioSystem::Add(AudioSource& source) {
    // A second Add of the same source is ignored; listed twice, it would advance by double the
    // time each frame.
    for (const auto& s : sources_)
        if (s == &source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return s.Raw() == &source; });
}

void AudioSystem::Add(AudioListener& listener) {
    for (const auto& l : listeners_)
        if (l == &listener) return;
    listeners_.emplace_back(listener);
}

void AudioSystem::Remove(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return l.Raw() == &listener; });
}

}  // namespace engine
