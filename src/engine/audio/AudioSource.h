#pragma once
// A sound emitter on a scene object: plays one clip at a volume and pitch, once or looping,
// either flat (spatialBlend 0: same loudness everywhere, centred) or placed at its object's
// position (spatialBlend 1) with linear roll-off: full volume up to minDistance from the
// listener, falling in a straight line to silence at maxDistance and beyond. Values between
// 0 and 1 scale the roll-off (at blend b the far volume is 1 - b); the direction is still
// heard in full. Stereo clips are never spatialised (OpenAL only places mono sounds): they
// play as recorded at any distance.
//
// The OpenAL source is taken on Play and given back on Stop, at the end of the clip, when the
// component is disabled or destroyed (all of which stop the sound). Without a device, or when
// the device's sources are all in use, a source plays silently and keeps time as if heard.
// Copies (Instantiate) take the settings only and start stopped.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    ~AudioSource() override;

    void OnEnable() override;   // plays when playOnAwake
    void OnDisable() override;  // stops
    void OnDestroy() override;

    // --- playback ---
    // From the start (or from SetTime while stopped); restarts a playing or paused source.
    // Refused (logged once) on a disabled or inactive source; nothing happens without a clip.
    void Play();
    void Stop();     // back to the start
    void Pause();    // keeps the position; isPlaying() is false until UnPause()
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // True while an OpenAL source renders this one; false for silent play (no device, or none left).
    bool hasVoice() const { return voice_ != 0; }
    float time() const;            // seconds into the clip
    void SetTime(float seconds);   // clamped to the clip

    // --- one-shot sounds ---
    // Adds a source for `clip` at `volume` to `on`, plays it and destroys the component after
    // the clip's length (game time).
    static AudioSource& PlayTemporary(GameObject& on, std::shared_ptr<const AudioClip> clip, float volume);
    // The same on a new object "One shot audio" at `position` with a 3D source; the object
    // goes after the clip's length.
    static GameObject& PlayClipAtPoint(Engine& engine, std::shared_ptr<const AudioClip> clip,
                                       const glm::vec3& position, float volume = 1.0f);

    // --- settings ---
    // Out-of-range values are clamped; non-finite ones are logged and ignored.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);  // another clip stops the source
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);  // silences without stopping: time goes on
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres);

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    AudioSystem* System() const;  // the running system, never made here
    int VoiceState() const;       // the OpenAL source's state
    void PushGain();
    void PushPitchAndLoop();
    void PushSpatial();
    void SyncPosition();                 // before each mix
    void AfterMix(double realSeconds);   // after each mix: advance silent play, notice the end
    void ReleaseVoice();

    // Settings.
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;        // 0..1
    float pitch_ = 1.0f;         // playback speed factor, 0..3
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;  // 0 = flat (2D) .. 1 = placed (3D)
    float minDistance_ = 1.0f;   // metres: full volume up to here
    float maxDistance_ = 500.0f; // metres: silent from here on

    // Playback; not copied.
    RunState<State> state_{State::Stopped};
    RunState<unsigned> voice_{0};            // OpenAL source name; 0 = none
    RunState<double> position_{0.0};         // seconds: silent play's position, or where a stopped source starts
    RunState<unsigned> syncedVersion_{~0u};  // transform version last handed to OpenAL
    RunState<bool> warnedInactive_{false};
};

}  // namespace engine
