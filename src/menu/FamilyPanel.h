#pragma once
// The family panel of the menu scene: the horse's two mates with their eggs and the young
// hatched from them, and the egg clocks. Eggs hatch on the wall clock (the platform's UTC
// clock), whether the game runs or not: opening the panel, and coming back to the foreground,
// compare the stored hatch times with the wall clock, hatch what has fallen due (a chain that
// fell due while the game was closed catches up in one opening) and lay a mate's second egg
// when its first hatches; while open, the panel counts the eggs down on screen each frame.
//
// Mate 1 (family member 1) has eggs 1 and 2, mate 2 (family member 2) eggs 3 and 4. Index 0 of
// each array is the mate's first egg.
//
// A wall clock set back (before an egg's lay time) neither hatches nor stalls it: the egg is
// laid again at the current time, so it hatches after its whole hatch time counted from now.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace velmora {

class FamilyPanel : public engine::Cloneable<FamilyPanel> {
public:
    static constexpr float kNoClock = -1.0f;  // an egg's time without a running clock

    FamilyPanel() = default;

    // --- lifecycle ---
    void Update() override;                          // the countdown, while canUpdate
    void OnApplicationFocus(bool hasFocus) override; // back in the foreground: re-synchronise
    void OnCloned(const engine::CloneMap& map) override;

    // --- operations ---
    // Opens or re-synchronises the panel from the stored times and starts the countdown.
    void CheckForVisibleMembers();
    void CancelUpdate() { canUpdate = false; }
    void DoFamily1Calculations();
    void DoFamily2Calculations();
    void CheckForFamily1();
    void CheckForFamily2();
    // "mm:ss" of the whole seconds in `seconds` (truncated), minutes not wrapped into hours.
    static std::string Countdown(float seconds);

    // --- set by the scene ---
    engine::Ref<engine::GameObject> familyMember1;  // mate models, each with an Animation
    engine::Ref<engine::GameObject> familyMember2;
    std::array<engine::Ref<engine::GameObject>, 2> family1Eggs;
    std::array<engine::Ref<engine::GameObject>, 2> family2Eggs;
    std::array<engine::Ref<engine::GameObject>, 2> family1Babbies;  // young of the egg of the same index
    std::array<engine::Ref<engine::GameObject>, 2> family2Babbies;
    std::string normalAnim;  // clip of a mate alive
    std::string deathAnim;   // clip of a mate lost
    std::array<engine::Ref<engine::ui::Text>, 2> family1TimeLabels;  // countdown under each egg
    std::array<engine::Ref<engine::ui::Text>, 2> family2TimeLabels;

    // --- state ---
    bool canUpdate = false;  // the countdown runs (the panel is open)
    std::array<float, 2> family1EggsTime{kNoClock, kNoClock};  // seconds left per egg; kNoClock: none
    std::array<float, 2> family2EggsTime{kNoClock, kNoClock};

private:
    // What differs between the two mates.
    struct Mate {
        int member;     // family member number (1 or 2)
        int firstEgg;   // egg number of index 0 (1 or 3)
        const char* hatchedLog;   // written when opening finds an egg due
        const char* timeUpLog;    // written when the countdown runs out
        engine::Ref<engine::GameObject>& model;
        std::array<engine::Ref<engine::GameObject>, 2>& eggs;
        std::array<engine::Ref<engine::GameObject>, 2>& babbies;
        std::array<engine::Ref<engine::ui::Text>, 2>& labels;
        std::array<float, 2>& times;
    };
    Mate Mate1();
    Mate Mate2();
    void Show(const Mate& mate);
    // Opening's pass over egg `i` of a mate: its seconds left, hatching one that fell due.
    void Resync(const Mate& mate, int i, int now);
    void Step(const Mate& mate);
};

}  // namespace velmora
