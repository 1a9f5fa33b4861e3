/*
 * Cycles a guide through ready, told and hidden. PresentTip starts the cycle and schedules the two
 * later steps, GotInvisible hides the visual, and Reset makes everything ready again.
 * hasPresentedTip guards the cycle, while mapItem tracks the icon, which exists only while a tip
 * is waiting to be told.
 */
#include "enemies/WiseObject.h"

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameController.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

namespace {

const engine::InvokeName kGotInvisibleCall{"GotInvisible"};
const engine::InvokeName kResetCall{"Reset"};

}  // namespace

void WiseObject::Start() { CreateMiniMapItem(); }

void WiseObject::CreateMiniMapItem() {
    auto& item = gameObject().AddComponent<packages::MapItem>();
    item.graphic = graphicTemplate;
    item.icon = icon;
    item.size = 15.0f;
    item.interactable = false;
    item.keepInBounds = false;
    item.borderOffset = 0.01f;
    item.sizeOffScreen = 10.0f;
    item.effect = packages::MapItem::Effect::None;
    mapItem = engine::Ref<packages::MapItem>(item);
}

void WiseObject::DestroyMiniMapItem() {
    // An empty reference is accepted, so GotInvisible can call this after PresentTip has already
    // removed the icon.
    if (packages::MapItem* item = mapItem.Get()) item->DestroyItem(true);
    mapItem = {};
}

void WiseObject::PresentTip() {
    if (hasPresentedTip) return;
    hasPresentedTip = true;
    DestroyMiniMapItem();
    GameController* game = GameController::SharedController();
    const int count = static_cast<int>(messages.size());
    if (count > 0) {  // without tips the stored counter is left alone
        const int i = Controller::GetWiseIndex(count);
        // The range check keeps an unexpected stored index from reading outside messages.
        if (game && i >= 0 && i < count) game->ShowTipText(messages[static_cast<std::size_t>(i)], kTipSeconds);
    }
    if (SoundManager* sounds = game ? game->soundManager.Get() : nullptr) sounds->PlayWiseSound();
    // Both delays count from the touch: with the defaults the guide hides at 5 s and returns at
    // 120 s, so it is away for 115 s.
    Invoke(kGotInvisibleCall, disappearTimeInSeconds, [this] { GotInvisible(); });
    Invoke(kResetCall, reappearTimeInSeconds, [this] { Reset(); });
}

void WiseObject::GotInvisible() {
    // If reappearTimeInSeconds is the shorter delay, Reset has already run and the guide must stay
    // visible.
    if (!hasPresentedTip) return;
    DestroyMiniMapItem();
    if (engine::GameObject* shown = visual.Get()) shown->SetActive(false);
}

void WiseObject::Reset() {
    hasPresentedTip = false;
    if (engine::GameObject* shown = visual.Get()) shown->SetActive(true);
    CreateMiniMapItem();
}

bool WiseObject::IsShown() const {
    const engine::GameObject* shown = visual.Get();
    return shown ? shown->activeSelf() : true;
}

}  // namespace velmora
