/*
 * Keeps the panel's models, eggs, young and countdown labels in step with the egg records in
 * Controller. CheckForVisibleMembers is the entry: it clears the clocks, shows both mates, then
 * lets Resync turn stored hatch times into seconds left. From then on Update drives Step, which
 * counts those seconds down and, when a clock runs out, stores the hatching and goes back through
 * CheckForVisibleMembers. Mate1 and Mate2 let the same code serve both mates.
 */
#include "menu/FamilyPanel.h"

#include <cstdint>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "data/Controller.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace velmora {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetShown(const engine::Ref<engine::ui::Text>& label, bool shown) {
    if (engine::ui::Text* t = label.Get()) t->gameObject().SetActive(shown);
}

}  // namespace

void FamilyPanel::OnCloned(const engine::CloneMap& map) {
    familyMember1 = map.Map(familyMember1);
    familyMember2 = map.Map(familyMember2);
    for (auto* group : {&family1Eggs, &family2Eggs, &family1Babbies, &family2Babbies})
        for (auto& o : *group) o = map.Map(o);
    for (auto* group : {&family1TimeLabels, &family2TimeLabels})
        for (auto& t : *group) t = map.Map(t);
}

FamilyPanel::Mate FamilyPanel::Mate1() {
    return {1, 1, "family 1 hatched", "time up hatch family 1 the egg", familyMember1, family1Eggs, family1Babbies,
            family1TimeLabels, family1EggsTime};
}

FamilyPanel::Mate FamilyPanel::Mate2() {
    return {2, 3, "family 2 hatched", "time up hatch family 2 the egg", familyMember2, family2Eggs, family2Babbies,
            family2TimeLabels, family2EggsTime};
}

void FamilyPanel::Update() {
    if (!canUpdate) return;
    CheckForFamily1();
    CheckForFamily2();
}

void FamilyPanel::OnApplicationFocus(bool hasFocus) {
    // A closed panel is left alone: CheckForVisibleMembers sets canUpdate, so calling it
    // regardless would start the countdown.
    if (hasFocus && canUpdate) CheckForVisibleMembers();
}

std::string FamilyPanel::Countdown(float seconds) {
    // Zero and below give 00:00, which the last frame of a countdown can reach; 125.9 gives 02:05
    // and 3725 gives 62:05.
    const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

// --- opening --------------------------------------------------------------------------------

void FamilyPanel::CheckForVisibleMembers() {
    canUpdate = true;
    const int now = Controller::GetCurrentTime();
    family1EggsTime = {kNoClock, kNoClock};
    family2EggsTime = {kNoClock, kNoClock};
    DoFamily1Calculations();
    DoFamily2Calculations();
    // Egg 2 (or 4) is laid in the pass for index 0 and looked at in the pass for index 1, so a
    // chain that fell due while the game was closed hatches whole.
    for (int i = 0; i < 2; ++i) {
        Resync(Mate1(), i, now);
        Resync(Mate2(), i, now);
    }
}

void FamilyPanel::Resync(const Mate& mate, int i, int now) {
    const int egg = mate.firstEgg + i;
    // A hatch time of 0 is taken as an egg not laid yet.
    if (Controller::GetEggHatchTime(egg) == 0) {
        mate.times[static_cast<std::size_t>(i)] = kNoClock;
        return;
    }
    const bool hatched = Controller::GetEggHatched(egg);
    if (!hatched && now < Controller::GetEggLayTime(egg)) {
        // The wall clock is behind the lay time: it was set back. Counting from the stored
        // times would hold the egg back by however far it went; lay it again now instead.
        spdlog::warn("FamilyPanel: the clock reads before egg {} was laid; its hatch time counts from now", egg);
        Controller::SetEggLayTime(egg, 0);
    }
    // Read after the possible re-lay above, which moves the hatch time. The subtraction is done in
    // 64 bits so that two distant int times cannot overflow.
    const std::int64_t left = static_cast<std::int64_t>(Controller::GetEggHatchTime(egg)) - now;
    float& time = mate.times[static_cast<std::size_t>(i)];
    time = static_cast<float>(left);
    // Past this point time is negative and the egg is due. With the hatch due at 1000 and now at
    // 1600, time is -600, so the next egg counts as laid 600 seconds ago, at 1000. If that one
    // takes 300 seconds, the pass for index 1 finds it due at 1300 and hatches it too.
    if (time >= 0.0f || hatched) return;
    spdlog::info("{}", mate.hatchedLog);
    Controller::SetEggHatched(egg);
    // The next egg counts as laid when this one was due.
    if (i == 0) Controller::SetEggLayTime(egg + 1, static_cast<int>(time));
    Show(mate);
}

// --- countdown ------------------------------------------------------------------------------

void FamilyPanel::CheckForFamily1() { Step(Mate1()); }
void FamilyPanel::CheckForFamily2() { Step(Mate2()); }

void FamilyPanel::Step(const Mate& mate) {
    if (!Controller::IsFamilyMemberUnlocked(mate.member)) return;
    const float frame = engine().time().unscaledDeltaTime;  // eggs keep real time
    for (int i = 0; i < 2; ++i) {
        const int egg = mate.firstEgg + i;
        if (Controller::GetEggHatched(egg)) continue;
        float& time = mate.times[static_cast<std::size_t>(i)];
        // Resync leaves an egg with exactly 0 seconds unhatched; it takes the second branch here
        // and hatches on the next step.
        if (time > 0.0f) {
            time -= frame;
            if (engine::ui::Text* label = mate.labels[static_cast<std::size_t>(i)].Get()) label->text = Countdown(time);
        } else if (time != kNoClock) {
            spdlog::info("{}", mate.timeUpLog);
            Controller::SetEggHatched(egg);
            // The overrun, cut to whole seconds, dates the next egg's laying: -0.02 gives 0, which
            // means now. It must be stored before the rebuild below reads it.
            if (i == 0) Controller::SetEggLayTime(egg + 1, static_cast<int>(time));
            CheckForVisibleMembers();  // rebuilds both mates' clocks from the stored times
        }
    }
}

// --- showing a mate -------------------------------------------------------------------------

void FamilyPanel::DoFamily1Calculations() { Show(Mate1()); }
void FamilyPanel::DoFamily2Calculations() { Show(Mate2()); }

void FamilyPanel::Show(const Mate& mate) {
    if (!Controller::IsFamilyMemberUnlocked(mate.member)) {
        SetShown(mate.model, false);
        for (std::size_t i = 0; i < 2; ++i) {
            SetShown(mate.eggs[i], false);
            SetShown(mate.babbies[i], false);
            SetShown(mate.labels[i], false);
        }
        return;
    }
    SetShown(mate.model, true);
    engine::GameObject* model = mate.model.Get();
    if (auto* animation = model ? model->GetComponent<engine::Animation>() : nullptr)
        animation->Play(Controller::IsFamilyMemberKilled(mate.member) ? deathAnim : normalAnim);
    for (std::size_t i = 0; i < 2; ++i) {
        const int egg = mate.firstEgg + static_cast<int>(i);
        if (Controller::GetEggHatched(egg)) {
            SetShown(mate.eggs[i], false);
            SetShown(mate.babbies[i], true);
            SetShown(mate.labels[i], false);
            continue;
        }
        SetShown(mate.babbies[i], false);
        const bool laid = Controller::GetEggLayTime(egg) != 0;
        // The label appears with whatever text it last had; Step fills in the time.
        SetShown(mate.labels[i], laid);
        SetShown(mate.eggs[i], laid);
    }
}

}  // namespace velmora
