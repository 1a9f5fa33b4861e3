/*
 * Plays named clips on an object and the transforms below it. Play, CrossFade and Stop only set
 * times, weights and flags on the states; Advance moves those on, then Apply samples the clips and
 * writes the resulting local poses in one batch. States reach transforms through indices into the
 * shared targets_ list, which also holds the rest pose that fills in for missing weight. Bind has
 * to run before a state is posed, and clearing targets_ means clearing the states' indices with
 * it, as Rebind does.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// ClipNameAt returns a reference, so its out-of-range answer needs a string that outlives the
// call.
const std::string kNoName;

// `value` mapped into [0, period).
float Wrap(float value, float period) {
    // fmod keeps the sign of its first argument: with a period of 2, -0.5 stays -0.5 here and
    // becomes 1.5 below.
    float r = std::fmod(value, period);
    if (r < 0.0f) r += period;
    // Adding the period to a tiny negative remainder can round to the period itself, which lies
    // outside the half-open range.
    return r >= period ? 0.0f : r;
}

// A blended value and the weight it holds: the weighted mean at a full weight or more, topped up
// with the rest pose below it. One state alone and a blend of several end here alike, so a
// clip alone gives the same bits either way.
glm::vec3 FilledToRest(const glm::vec3& sum, float weight, const glm::vec3& rest) {
    // With weight 0.25, a clip value of 8 and a rest of 4, the sum is 2 and the result 2 + 4 *
    // 0.75 = 5. At weight 2 a sum of 12 gives 6.
    return weight >= 1.0f ? sum / weight : sum + rest * (1.0f - weight);
}
// Unlike the sums for positions and scales, `blended` is already a mean, so a full weight needs no
// division.
glm::quat FilledToRest(const glm::quat& blended, float weight, const glm::quat& rest) {
    return glm::normalize(weight >= 1.0f ? blended : glm::slerp(rest, blended, weight));
}
}  // namespace

// --- lifecycle ----------------------------------------------------------------------------

void Animation::Start() {
    // A clip played before the first frame has the say over the default one.
    if (playAutomatically && !states_.empty() && !isPlaying()) Play();
}

void Animation::OnEnable() {
    onObject_ = true;
    AnimationSystem::Of(engine()).Add(*this);
}

void Animation::OnDisable() { AnimationSystem::Of(engine()).Remove(*this); }

// Drops any bindings that came with the copy, so that paths are looked up again below this
// object's own root.
void Animation::OnCloned(const CloneMap&) {
    onObject_ = true;
    Rebind();
}

// --- clips and states ---------------------------------------------------------------------

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    const std::string owner = gameObjectName();
    if (!clip) {
        spdlog::warn("Animation on '{}': AddClip('{}') without a clip; nothing added", owner, name);
        return;
    }
    if (name.empty()) name = clip->name();
    if (name.empty()) {
        spdlog::warn("Animation on '{}': a clip needs a name to be played by; nothing added", owner);
        return;
    }
    // A known name replaces the whole state in its slot: the index stays, while playback and
    // bindings start over with the new clip.
    if (AnimationState* existing = Find(name)) {
        *existing = AnimationState(name, std::move(clip));
        return;
    }
    states_.emplace_back(std::move(name), std::move(clip));
}

std::shared_ptr<const AnimationClip> Animation::ClipAt(int index) const {
    if (index < 0 || index >= GetClipCount()) return nullptr;
    return states_[static_cast<std::size_t>(index)].clip();
}

const std::string& Animation::ClipNameAt(int index) const {
    if (index < 0 || index >= GetClipCount()) return kNoName;
    return states_[static_cast<std::size_t>(index)].name();
}

AnimationState* Animation::StateAt(int index) {
    if (index < 0 || index >= GetClipCount()) return nullptr;
    return &states_[static_cast<std::size_t>(index)];
}

// Failed lookups share missing_, which is reset each time, so settings written to it by one caller
// do not reach the next.
AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = Find(name)) return *s;
    spdlog::warn("Animation on '{}': no clip named '{}'", gameObjectName(), name);
    missing_ = AnimationState("", nullptr);
    return missing_;
}

AnimationState* Animation::Find(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

const AnimationState* Animation::Find(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

// A default name that matches no state gives null; the first state stands in only when no name is
// set.
AnimationState* Animation::DefaultState() {
    if (defaultClip.empty()) return states_.empty() ? nullptr : &states_.front();
    return Find(defaultClip);
}

std::string Animation::gameObjectName() const {
    // A component copied for a template belongs to no object until it is added.
    return onObject_ ? gameObject().name() : std::string("(no object)");
}

// --- playing ------------------------------------------------------------------------------

bool Animation::Play() {
    AnimationState* s = DefaultState();
    if (!s) {
        spdlog::warn("Animation on '{}': no default clip to play ('{}')", gameObjectName(), defaultClip);
        return false;
    }
    return Play(s->name());
}

// A clip that is already running keeps its time, because Begin leaves enabled states alone; it
// only goes to full weight while the others halt.
bool Animation::Play(std::string_view name) {
    AnimationState* target = Find(name);
    if (!target) {
        spdlog::warn("Animation on '{}': cannot play '{}', no clip of that name", gameObjectName(), name);
        return false;
    }
    for (AnimationState& s : states_)
        if (&s != target) Halt(s);
    Begin(*target);
    // Set after Begin, which gives a newly started state a weight of zero.
    target->weight = 1.0f;
    target->fading_ = false;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = Find(name);
    if (!target) {
        spdlog::warn("Animation on '{}': cannot cross-fade to '{}', no clip of that name", gameObjectName(), name);
        return false;
    }
    if (!std::isfinite(fadeLength) || fadeLength < 0.0f)
        spdlog::warn("Animation on '{}': cross-fade of {} s to '{}' played without a fade", gameObjectName(),
                     fadeLength, name);
    // NaN fails every comparison, so the negated test sends it to Play along with zero and
    // negative lengths.
    if (!(fadeLength > 0.0f)) return Play(name);

    Begin(*target);
    const std::int64_t frame = CurrentFrame();
    for (AnimationState& s : states_) {
        const float goal = &s == target ? 1.0f : 0.0f;
        // A state that adds nothing to the pose has nothing to fade out. The target is exempt,
        // since Begin may just have set its weight to zero.
        if (&s != target && (!s.enabled || s.weight <= 0.0f)) {
            Halt(s);
            continue;
        }
        const float distance = std::abs(goal - s.weight);
        s.fading_ = distance > 0.0f;
        s.fadeTarget_ = goal;
        // The rate comes from the distance left, so all the fades end together: over 0.5 s a state
        // at 0.25 falls by 0.5 per second while a target at 0 rises by 2.
        s.fadeRate_ = distance / fadeLength;
        s.fadeFrame_ = frame;
    }
    return true;
}

void Animation::Stop() {
    for (AnimationState& s : states_) Halt(s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) Halt(*s);
    else spdlog::warn("Animation on '{}': cannot stop '{}', no clip of that name", gameObjectName(), name);
}

// A state that is fading out still counts as playing until its weight reaches zero and Advance
// halts it.
bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

std::int64_t Animation::CurrentFrame() const { return onObject_ ? engine().time().frameCount : -1; }

// Starts a state at time and weight zero; the caller decides how the weight grows. The frame stamp
// lets Advance show time zero before moving on.
void Animation::Begin(AnimationState& state) {
    if (state.enabled) return;
    state.startFrame_ = CurrentFrame();
    state.enabled = true;
    state.time = 0.0f;
    state.weight = 0.0f;
    state.reachedEnd_ = false;
}

// Rewinds as well as stops, so a later Begin finds no old fade or end mark. Track bindings stay,
// as the clip is the same.
void Animation::Halt(AnimationState& state) {
    state.enabled = false;
    state.time = 0.0f;
    state.weight = 0.0f;
    state.fading_ = false;
    state.reachedEnd_ = false;
}

// Poses from the current times and weights at once, without advancing them or asking whether the
// object is seen.
void Animation::Sample() {
    if (onObject_) Apply();
}

// The states' indices point into targets_, so both go together; an empty trackTargets_ is what
// makes Bind run again. Rest poses are then taken anew from the transforms as they stand.
void Animation::Rebind() {
    targets_.clear();
    blends_.clear();
    for (AnimationState& s : states_) {
        s.trackTargets_.clear();
        s.cursors_.clear();
    }
    seenGathered_ = false;
    seenBy_.clear();
}

// The list of Seeables is gathered once and kept until one of them is gone or Rebind is called.
bool Animation::Seen() {
    if (!seenGathered_) {
        seenBy_.clear();
        for (Seeable* s : gameObject().GetComponentsInChildren<Seeable>(true))
            if (auto* c = dynamic_cast<Component*>(s)) seenBy_.push_back(SeenBy{Ref<Component>(c), s});
        seenGathered_ = true;
        // Forces one full check of the new list before the shortcut below may be used.
        seenAllAlive_ = kNotChecked;
    }
    if (seenBy_.empty()) return true;  // nothing to be seen by: always posed
    // Comparing this one count spares checking every reference. It differs once any life has
    // ended, and then the slow walk below runs.
    const std::uint64_t lives = Lifetime::EndedLives();
    if (lives == seenAllAlive_) {
        // No life has ended since all of them were found alive, so they all still are.
        for (const SeenBy& s : seenBy_)
            if (s.seeable->isVisible()) return true;
        return false;
    }
    bool seen = false;
    // No early return on the first visible one: every entry has to be checked for life before the
    // count may be stored.
    for (const SeenBy& s : seenBy_) {
        if (!s.component.Get()) seenGathered_ = false;  // one is gone: look again next time
        else if (s.seeable->isVisible()) seen = true;
    }
    seenAllAlive_ = lives;  // true unless one is gone, and then they are gathered afresh first
    return seen;
}

// --- advancing ----------------------------------------------------------------------------

void Animation::Advance(float deltaSeconds) {
    // A negative, infinite or NaN step counts as zero, so times hold but the pose is still
    // written.
    const float frameDt = std::isfinite(deltaSeconds) && deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    const std::int64_t frame = CurrentFrame();
    bool any = false;
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        if (s.fading_) {
            // A fade begun in this frame takes its first step in the next, so the time before the
            // call is not charged to it.
            const float step = s.fadeFrame_ == frame ? 0.0f : s.fadeRate_ * frameDt;
            // Landing on the goal when the step would reach it prevents overshoot: from 0.9
            // towards 1 with a step of 0.25 the weight becomes exactly 1.
            if (std::abs(s.fadeTarget_ - s.weight) <= step) {
                s.weight = s.fadeTarget_;
                s.fading_ = false;
            } else {
                s.weight += s.fadeTarget_ > s.weight ? step : -step;
            }
            // Halted before it counts in `any`, so a state that has just faded out causes no
            // posing by itself.
            if (!s.fading_ && s.fadeTarget_ <= 0.0f) {
                Halt(s);
                continue;
            }
        }
        any = true;
        const float dt = s.startFrame_ == frame ? 0.0f : frameDt;
        if (std::isfinite(s.speed)) s.time += dt * s.speed;
        const float len = s.length();
        switch (s.wrapMode) {
            case WrapMode::Once:
                // The end depends on direction: backwards it is time zero. A reversed clip begun
                // at zero is therefore finished at once unless its time is set later first.
                if (s.speed >= 0.0f ? s.time >= len : s.time <= 0.0f) {
                    s.time = std::clamp(s.time, 0.0f, len);
                    // Only marked here, because Halt clears time and weight and the last pose has
                    // yet to be applied.
                    s.reachedEnd_ = true;
                }
                break;
            case WrapMode::Loop:
                s.time = len > 0.0f ? Wrap(s.time, len) : 0.0f;
                break;
            case WrapMode::PingPong:
                // One period is there and back: with a length of 2, a time of 5 wraps to 1 but 3
                // stays 3. The time may thus exceed the length; posing samples at ClipTime()
                // instead.
                s.time = len > 0.0f ? Wrap(s.time, 2.0f * len) : 0.0f;
                break;
            case WrapMode::ClampForever:
                // Unlike Once, the state stays enabled at the end and goes on holding its pose and
                // weight until it is halted.
                s.time = std::clamp(s.time, 0.0f, len);
                break;
        }
    }
    if (!any) return;
    // Times and weights have moved on even if nothing is seen, so a clip coming back into view is
    // at the right place.
    if (cullingType == AnimationCullingType::AlwaysAnimate || Seen()) Apply();
    for (AnimationState& s : states_)
        if (s.reachedEnd_) Halt(s);
}

// --- binding and blending -----------------------------------------------------------------

void Animation::Bind(AnimationState& state) {
    // A filled trackTargets_ marks the state as bound, so this is cheap to call before every pose.
    if (!state.clip_ || !state.trackTargets_.empty()) return;
    state.inTargetOrder_ = true;
    for (const AnimationClip::Track& track : state.clip_->tracks()) {
        // Clips that animate the same path share one target; that is how their weights meet in a
        // blend and why they have a common rest pose.
        auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.path == track.path; });
        if (it == targets_.end()) {
            targets_.push_back(Target{track.path, {}, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), false});
            // push_back may have moved the storage, so the iterator is taken again.
            it = targets_.end() - 1;
        }
        const int index = static_cast<int>(it - targets_.begin());
        // PoseAlone needs strictly rising indices. Tracks bound to 0, 1, 2 qualify; 1, 0 would
        // change the write order, and 0, 0 would write one transform twice.
        if (!state.trackTargets_.empty() && index <= state.trackTargets_.back()) state.inTargetOrder_ = false;
        state.trackTargets_.push_back(index);
    }
    state.cursors_.assign(state.trackTargets_.size(), AnimationClip::Cursor{});
}

// The cached transform serves as long as it lives below this root and is not destroyed; otherwise
// the path is searched again, with one warning until it is found.
Transform* Animation::Resolve(Target& target) {
    Transform& root = transform();
    if (Transform* t = target.transform.Get(); t && t->IsChildOf(root) && !t->gameObject().isDestroyed()) return t;
    Transform* found = root.Find(target.path);
    if (!found) {
        if (!target.warned)
            spdlog::warn("Animation on '{}': no transform at '{}' for its clips", gameObjectName(), target.path);
        target.warned = true;
        target.transform.Reset();
        return nullptr;
    }
    target.transform.Reset(found);
    target.warned = false;
    // The rest pose is whatever the transform holds when it is found. Apply writes only after all
    // lookups, so this pass's own results cannot slip in.
    target.restPosition = found->localPosition();
    target.restRotation = found->localRotation();
    target.restScale = found->localScale();
    return found;
}

void Animation::Apply() {
    // Ends up as the last state counted, so it means something only when `posing` is 1.
    AnimationState* alone = nullptr;
    int posing = 0;  // states with a clip and a weight
    for (AnimationState& s : states_)
        if (s.enabled && s.weight > 0.0f) {
            Bind(s);
            if (s.clip_) {
                alone = &s;
                ++posing;
            }
        }
    // Writes only what changed, so transforms that hold still keep their version; the bones
    // are written together, so a moved bone's subtree changes once however many of its
    // descendants move too.
    poses_.clear();
    if (posing == 1 && alone->inTargetOrder_) PoseAlone(*alone);
    else PoseBlended();
    Transform::SetLocalPoses(std::span<const Transform::LocalPose>(poses_.data(), poses_.size()));
}

// The blend below with a single state, without the sums: each part of a pose is worked out by
// the same operations the blend does for it, so the result is the same to the bit, and the
// transforms come in the same order, since the tracks follow the targets.
void Animation::PoseAlone(AnimationState& s) {
    const float w = s.weight;
    const float t = s.ClipTime();
    const AnimationClip& clip = *s.clip_;
    const std::size_t tracks = std::min(s.trackTargets_.size(), clip.tracks().size());
    for (std::size_t i = 0; i < tracks; ++i) {
        Target& target = targets_[static_cast<std::size_t>(s.trackTargets_[i])];
        Transform* tr = Resolve(target);
        if (!tr) continue;
        const AnimationClip::Pose pose = clip.Sample(i, t, s.cursors_[i]);
        // Starts from the current local pose, so parts the track does not animate keep their
        // values.
        Transform::LocalPose& out =
            poses_.emplace_back(Transform::LocalPose{tr, tr->localPosition(), tr->localRotation(), tr->localScale()});
        // The sums start from zero, as a blend's do (a signed zero comes out the same).
        if (pose.hasPosition) out.position = FilledToRest(glm::vec3(0.0f) + pose.position * w, w, target.restPosition);
        if (pose.hasRotation) out.rotation = FilledToRest(pose.rotation, w, target.restRotation);
        if (pose.hasScale) out.scale = FilledToRest(glm::vec3(0.0f) + pose.scale * w, w, target.restScale);
    }
}

// Gathers all states per target first, then emits one pose per target in target order, however
// many clips share it.
void Animation::PoseBlended() {
    blends_.assign(targets_.size(), Blend{});
    for (AnimationState& s : states_) {
        if (!s.enabled || !(s.weight > 0.0f) || !s.clip_) continue;
        const float w = s.weight;
        const float t = s.ClipTime();
        const std::size_t tracks = std::min(s.trackTargets_.size(), s.clip_->tracks().size());
        for (std::size_t i = 0; i < tracks; ++i) {
            const auto index = static_cast<std::size_t>(s.trackTargets_[i]);
            Blend& b = blends_[index];
            // Resolves each target at most once per pass, so a path that is not found is not
            // searched again for every state.
            if (!b.looked) {
                b.looked = true;
                b.transform = Resolve(targets_[index]);
            }
            if (!b.transform) continue;
            const AnimationClip::Pose pose = s.clip_->Sample(i, t, s.cursors_[i]);
            if (pose.hasPosition) {
                // Cross-fading x = 4 at weight 0.75 with x = 8 at 0.25 gives 3 + 2 = 5, with a
                // total weight of 1.
                b.position += pose.position * w;
                b.positionWeight += w;
            }
            if (pose.hasRotation) {
                // A running mean: the new rotation's share is its part of the weight so far.
                // Weights 1, 1 and 2 give the first whole, then shares of 1/2 and 2/4. The first
                // is taken as it is, so the initial value of the blend has no pull.
                b.rotation = b.rotationWeight > 0.0f ? glm::slerp(b.rotation, pose.rotation, w / (b.rotationWeight + w))
                                                     : pose.rotation;
                b.rotationWeight += w;
            }
            if (pose.hasScale) {
                b.scale += pose.scale * w;
                b.scaleWeight += w;
            }
        }
    }

    for (std::size_t i = 0; i < blends_.size(); ++i) {
        const Blend& b = blends_[i];
        Transform* tr = b.transform;
        if (!tr) continue;
        const Target& target = targets_[i];
        Transform::LocalPose& pose =
            poses_.emplace_back(Transform::LocalPose{tr, tr->localPosition(), tr->localRotation(), tr->localScale()});
        // Weights are kept per part, since one clip may move a bone that another only rotates. A
        // part without weight keeps the transform's current value, not the rest pose.
        if (b.positionWeight > 0.0f) pose.position = FilledToRest(b.position, b.positionWeight, target.restPosition);
        if (b.rotationWeight > 0.0f) pose.rotation = FilledToRest(b.rotation, b.rotationWeight, target.restRotation);
        if (b.scaleWeight > 0.0f) pose.scale = FilledToRest(b.scale, b.scaleWeight, target.restScale);
    }
}

}  // namespace engine
