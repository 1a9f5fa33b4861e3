#pragma once
// The engine's audio: one OpenAL device and context per Engine, the sources placed on scene
// objects (AudioSource) and the listener (AudioListener).
//
// Modes:
//   Default  - the system's default output device (alcOpenDevice(nullptr)). When it cannot be
//              opened the system runs Silent instead, and mode() says so.
//   Silent   - no device at all (headless runs, `--headless`). Sources keep their books as if
//              heard: a playing source reports isPlaying for its clip's length (divided by its
//              pitch) and its time advances with real time, as a device would play it.
//   Loopback - OpenAL Soft's loopback device (ALC_SOFT_loopback), for tests: every LateFrame
//              renders exactly the real time that passed since the last one (48000 Hz stereo
//              floats, so 800 frames for a 1/60 s frame) and keeps it in rendered().
// Every frame, after LateUpdate (LateFrame): the listener takes the pose of the first active
// AudioListener (the origin, facing +Z, when there is none), 3D sources take their object's
// position, the loopback device renders, and finished sources give back their OpenAL source.
//
// OpenAL sources and buffers are made only when needed: a source on Play, a clip's buffer the
// first time it is played on this device. A device has a fixed number of sources (OpenAL Soft:
// 256); a Play that finds none left is logged once and plays silently, keeping its books like
// Silent mode. Buffers of clips nobody holds any more are freed every frame.
//
// OpenAL is right-handed (-Z ahead); the engine's +Z forward is handed to it with Z negated.

#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class Engine;

enum class AudioMode { Default, Silent, Loopback };

class AudioSystem final : public EngineSystem {
public:
    // The engine's audio system; made on first use in DefaultMode().
    static AudioSystem& Of(Engine& engine);
    // Chooses the mode before first use. Once the system exists another mode is refused
    // (logged) and the running system is returned unchanged.
    static AudioSystem& Configure(Engine& engine, AudioMode mode);
    // The mode Of() uses: at first the environment's VELMORA_AUDIO ("default", "silent",
    // "loopback"), Default without it. The game sets Silent for `--headless`.
    static void SetDefaultMode(AudioMode mode);
    static AudioMode DefaultMode();
    static const char* ModeName(AudioMode mode);  // "default", "silent", "loopback"

    AudioSystem(Engine& engine, AudioMode requested);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void LateFrame(Engine& engine) override;

    // --- state ---
    AudioMode requestedMode() const { return requested_; }
    AudioMode mode() const { return context_ ? requested_ : AudioMode::Silent; }  // what runs
    bool hasDevice() const { return context_ != nullptr; }
    int maxSources() const { return maxSources_; }  // the device's source limit; 0 without one

    // --- loopback output ---
    static constexpr int kLoopbackFrequency = 48000;  // Hz
    static constexpr int kLoopbackChannels = 2;       // interleaved left, right
    // Everything rendered since the start (or the last TakeRendered), floats in -1..1.
    const std::vector<float>& rendered() const { return rendered_; }
    std::vector<float> TakeRendered();

    // --- diagnostics ---
    // The first OpenAL error seen since the last call, pending ones included; 0 (AL_NO_ERROR)
    // when clean. Errors are also logged when they happen.
    int TakeError();
    std::size_t sourcesInUse() const { return allSources_.size() - freeSources_.size(); }
    std::size_t uploadedClipCount() const { return buffers_.size(); }
    bool IsUploaded(const AudioClip& clip) const;

    // --- used by AudioSource and AudioListener ---
    void MakeCurrent() const;  // selects this system's context for the OpenAL calls that follow
    unsigned AcquireSource();  // an OpenAL source; 0 when none is left or there is no device
    void ReleaseSource(unsigned source);  // stops it, detaches its buffer and keeps it for reuse
    // The clip's buffer on this device, uploaded now if needed; 0 without a device or on failure.
    unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
    // Records and logs an OpenAL error left by the calls made for `what`.
    void Check(const char* what);
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);

private:
    void OpenDefault();
    void OpenLoopback();
    void UpdateListener();
    void Render(std::int64_t frames);
    void FreeUnusedBuffers();

    struct Upload {
        std::weak_ptr<const AudioClip> clip;  // the buffer goes once the clip is gone
        unsigned buffer = 0;
    };

    AudioMode requested_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;  // nullptr: Silent
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;  // loopback only
    bool floatBuffers_ = false;      // AL_EXT_FLOAT32: float clips upload as they are
    int maxSources_ = 0;

    std::vector<unsigned> allSources_;   // every OpenAL source made
    std::vector<unsigned> freeSources_;  // made and not in use
    bool warnedNoSources_ = false;
    std::unordered_map<std::uint64_t, Upload> buffers_;  // by AudioClip::id()

    std::vector<Ref<AudioSource>> sources_;  // enabled sources
    std::vector<Ref<AudioListener>> listeners_;
    bool warnedListeners_ = false;

    double timeBase_ = 0.0;         // Time::unscaledTime when the system was made
    double lastMix_ = 0.0;          // Time::unscaledTime of the last LateFrame
    std::int64_t renderedFrames_ = 0;  // loopback frames rendered since timeBase_
    std::vector<float> rendered_;

    int firstError_ = 0;  // AL_NO_ERROR
    int errorsLogged_ = 0;
};

}  // namespace engine
