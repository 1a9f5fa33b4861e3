/*
 * Sets how a clan's members look when their panel opens: UpdateMembersState either shows family
 * members by what Controller has recorded or, for enemies, schedules the cross-fade to the idle
 * clip.
 */
#include "menu/ClanMenu.h"

#include "data/Controller.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeName.h"

namespace velmora {

namespace {
const engine::InvokeName kAdjustAnimationsForEnemyClanCall{"AdjustAnimationsForEnemyClan"};
}

void ClanMenu::OnCloned(const engine::CloneMap& map) {
    for (auto& member : clanMembers) member = map.Map(member);
}

void ClanMenu::UpdateMembersState() {
    if (isEnemyClan) {
        Invoke(kAdjustAnimationsForEnemyClanCall, kEnemyIdleDelay, [this] { AdjustAnimationsForEnemyClan(); });
        // Enemy clans stop here, so the family's unlock records never hide their members.
        return;
    }
    for (std::size_t i = 0; i < clanMembers.size(); ++i) {
        if (engine::GameObject* member = clanMembers[i].Get())
            member->SetActive(Controller::IsFamilyMemberUnlocked(static_cast<int>(i) + 1));
    }
}

void ClanMenu::AdjustAnimationsForEnemyClan() {
    for (const auto& ref : clanMembers) {
        engine::GameObject* member = ref.Get();
        // A member that is gone or has no Animation is skipped, and the rest still idle.
        engine::Animation* animation = member ? member->GetComponent<engine::Animation>() : nullptr;
        if (animation) animation->CrossFade(idleAnimName);
    }
}

}  // namespace velmora
