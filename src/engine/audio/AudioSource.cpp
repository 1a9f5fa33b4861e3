/*
 * Tracks playback in state_ and position_, and mirrors it to an OpenAL source while voice_ holds
 * one. Play takes the voice, attaches the clip's buffer and pushes every setting; later setters
 * push their own group, which does nothing without a voice. With a voice OpenAL keeps the time,
 * otherwise AfterMix advances position_. OpenAL calls act on the current context, so MakeCurrent
 * precedes them; SyncPosition leaves that to its caller.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr float kMaxPitch = 3.0f;
constexpr double kEndSlack = 1e-6;  // seconds: float frame times may fall just short of the end

// Setters call this before they touch a field, because std::clamp would let a NaN through.
bool Finite(float value, const char* what, const GameObject& on) {
    if (std::isfinite(value)) return true;
    spdlog::warn("audio source on '{}': {} {} is not a number; kept the old value", on.name(), what, value);
    return false;
}

}  // namespace

// The engine has run OnDisable (and with it ReleaseVoice) before a component is freed.
AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
    AudioSystem::Of(engine()).Add(*this);
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = System()) system->Remove(*this);
}

// Does nothing when OnDisable has already given the voice back.
void AudioSource::OnDestroy() { ReleaseVoice(); }

AudioSystem* AudioSource::System() const { return engine().GetSystem<AudioSystem>(); }

// --- playback -------------------------------------------------------------------------------

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_)
            spdlog::warn("audio source on '{}' is disabled or inactive and cannot play", gameObject().name());
        warnedInactive_ = true;
        return;
    }
    if (!clip_) {
        spdlog::debug("audio source on '{}' has no clip to play", gameObject().name());
        return;
    }
    // A position chosen with SetTime counts only from the stopped state; a playing or paused
    // source restarts at 0.
    const double start = state_ == State::Stopped ? position_.value() : 0.0;
    position_ = start;
    // Set before the device checks: each early return below leaves the source playing silently,
    // with AfterMix moving position_.
    state_ = State::Playing;

    AudioSystem& system = AudioSystem::Of(engine());
    if (!system.hasDevice()) return;
    // A restart reuses the voice it still holds.
    if (voice_ == 0) voice_ = system.AcquireSource();
    if (voice_ == 0) return;
    const unsigned buffer = system.BufferOf(clip_);
    if (buffer == 0) {
        ReleaseVoice();
        return;
    }
    system.MakeCurrent();
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, static_cast<ALint>(buffer));
    PushGain();
    PushPitchAndLoop();
    PushSpatial();
    alSourcef(voice_, AL_SEC_OFFSET, static_cast<ALfloat>(start));
    alSourcePlay(voice_);
    system.Check("starting a source");
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0.0;
    ReleaseVoice();
}

void AudioSource::Pause() {
    // isPlaying() also asks OpenAL, so a voice that has just run out is not marked paused and
    // AfterMix can still end it.
    if (!isPlaying()) return;
    state_ = State::Paused;
    if (voice_ == 0) return;
    AudioSystem* system = System();
    system->MakeCurrent();
    alSourcePause(voice_);
    system->Check("pausing a source");
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (voice_ == 0) return;
    AudioSystem* system = System();
    system->MakeCurrent();
    // On a paused OpenAL source this resumes from where it was paused.
    alSourcePlay(voice_);
    system->Check("resuming a source");
}

int AudioSource::VoiceState() const {
    AudioSystem* system = System();
    system->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    return state;
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing) return false;
    return voice_ == 0 || VoiceState() == AL_PLAYING;
}

float AudioSource::time() const {
    if (voice_ == 0 || state_ == State::Stopped) return static_cast<float>(position_);
    if (VoiceState() == AL_STOPPED) return 0.0f;  // ran out; noticed after the next mix
    ALfloat seconds = 0.0f;
    System()->MakeCurrent();
    alGetSourcef(voice_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds) {
    if (!Finite(seconds, "time", gameObject())) return;
    // The last sample at most, so a set time never reads as finished.
    const float last = clip_ ? clip_->length() - 1.0f / static_cast<float>(clip_->frequency()) : 0.0f;
    seconds = std::clamp(seconds, 0.0f, last);
    // Kept for the next Play if the source is stopped. SetClip with another clip resets it through
    // Stop, so set the clip first and the time afterwards; without a clip the time is held at 0.
    position_ = seconds;
    if (voice_ == 0 || state_ == State::Stopped) return;
    AudioSystem* system = System();
    system->MakeCurrent();
    alSourcef(voice_, AL_SEC_OFFSET, seconds);
    system->Check("seeking a source");
}

void AudioSource::ReleaseVoice() {
    if (voice_ == 0) return;
    if (AudioSystem* system = System()) system->ReleaseSource(voice_);
    voice_ = 0;
}

// --- the system's calls around each mix -----------------------------------------------------

void AudioSource::SyncPosition() {
    if (voice_ == 0 || spatialBlend_ <= 0.0f) return;
    const Transform& t = transform();
    // An unmoved object costs no OpenAL call.
    if (t.version() == syncedVersion_) return;
    syncedVersion_ = t.version();
    const glm::vec3 p = t.position();
    // The Z axis is flipped for OpenAL's right-handed space: (1, 2, 3) is sent as (1, 2, -3).
    alSource3f(voice_, AL_POSITION, p.x, p.y, -p.z);
}

// With a voice this only watches for OpenAL reaching the end; a paused source returns at once, so
// its position stands still.
void AudioSource::AfterMix(double realSeconds) {
    if (state_ != State::Playing) return;
    if (voice_ != 0) {
        if (VoiceState() != AL_STOPPED) return;
        state_ = State::Stopped;
        position_ = 0.0;
        ReleaseVoice();
        return;
    }
    const double length = clip_ ? clip_->length() : 0.0;
    // Pitch scales the clock: 0.5 s at pitch 2 advances the clip by 1 s, and pitch 0 holds it in
    // place.
    position_ += realSeconds * pitch_;
    // In a 2 s clip, 1.9999995 already counts as the end, since adding the slack passes 2.
    if (position_ + kEndSlack < length) return;
    if (loop_ && length > 0.0) {
        // Keeps the overshoot so that loops do not drift: 2.25 in a 2 s clip continues at 0.25. A
        // position just short of the end comes through fmod unchanged, and the next line snaps it
        // to 0.
        position_ = std::fmod(position_, length);
        if (length - position_ <= kEndSlack) position_ = 0.0;
        return;
    }
    state_ = State::Stopped;
    position_ = 0.0;
}

// --- pushing settings to OpenAL -------------------------------------------------------------

void AudioSource::PushGain() {
    if (voice_ == 0) return;
    System()->MakeCurrent();
    // Muting leaves volume_ alone, so unmuting brings back the same loudness, including a volume
    // set meanwhile.
    alSourcef(voice_, AL_GAIN, mute_ ? 0.0f : volume_);
}

void AudioSource::PushPitchAndLoop() {
    if (voice_ == 0) return;
    System()->MakeCurrent();
    alSourcef(voice_, AL_PITCH, pitch_);
    alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::PushSpatial() {
    if (voice_ == 0) return;
    System()->MakeCurrent();
    if (spatialBlend_ <= 0.0f) {
        // At the listener: no roll-off, no direction.
        alSourcei(voice_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(voice_, AL_ROLLOFF_FACTOR, 0.0f);
        // The position sent above is not the object's, so the remembered version no longer holds.
        syncedVersion_ = ~0u;
        return;
    }
    alSourcei(voice_, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(voice_, AL_REFERENCE_DISTANCE, minDistance_);
    // OpenAL skips the roll-off entirely when both distances are equal.
    alSourcef(voice_, AL_MAX_DISTANCE, std::max(maxDistance_, minDistance_ + 1e-3f));
    // Scales the linear fall: with blend 0.5, halfway between the two distances, the gain is 1 -
    // 0.5 * 0.5 = 0.75.
    alSourcef(voice_, AL_ROLLOFF_FACTOR, spatialBlend_);
    // Forces SyncPosition to send the position even if the object has not moved, as it must after
    // a flat phase that left the source at the origin.
    syncedVersion_ = ~0u;
    SyncPosition();
}

// --- settings -------------------------------------------------------------------------------

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again lets the sound play on.
    if (clip == clip_) return;
    Stop();  // detaches the old clip's buffer before the clip may go
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (!Finite(volume, "volume", gameObject())) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushGain();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushGain();
}

void AudioSource::SetPitch(float pitch) {
    if (!Finite(pitch, "pitch", gameObject())) return;
    pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
    PushPitchAndLoop();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    PushPitchAndLoop();
}

void AudioSource::SetSpatialBlend(float blend) {
    if (!Finite(blend, "spatial blend", gameObject())) return;
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    PushSpatial();
}

void AudioSource::SetMinDistance(float metres) {
    if (!Finite(metres, "min distance", gameObject())) return;
    minDistance_ = std::max(0.0f, metres);
    // Keeps maxDistance_ from falling below minDistance_: raising the minimum to 600 with a
    // maximum of 500 lifts both to 600. SetMaxDistance instead stops at the minimum.
    maxDistance_ = std::max(maxDistance_, minDistance_);
    PushSpatial();
}

void AudioSource::SetMaxDistance(float metres) {
    if (!Finite(metres, "max distance", gameObject())) return;
    maxDistance_ = std::max(minDistance_, metres);
    PushSpatial();
}

// --- one-shot sounds ------------------------------------------------------------------------

AudioSource& AudioSource::PlayTemporary(GameObject& on, std::shared_ptr<const AudioClip> clip, float volume) {
    AudioSource& source = on.AddComponent<AudioSource>();
    // Read before the clip is moved into the source, which leaves the parameter empty.
    const float length = clip ? clip->length() : 0.0f;
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    source.Play();
    on.engine().Destroy(source, length);
    return source;
}

GameObject& AudioSource::PlayClipAtPoint(Engine& engine, std::shared_ptr<const AudioClip> clip,
                                         const glm::vec3& position, float volume) {
    GameObject& object = engine.CreateObject("One shot audio");
    // Placed before Play, whose PushSpatial sends this position, so the sound starts in the right
    // spot.
    object.transform().SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    const float length = clip ? clip->length() : 0.0f;
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    // No voice is held yet, so this only stores the blend; Play pushes it.
    source.SetSpatialBlend(1.0f);
    source.Play();
    engine.Destroy(object, length);
    return object;
}

}  // namespace engine
