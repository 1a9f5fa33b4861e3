/*
 * Spins a collectible's model and removes the object once its type is recorded as picked, either
 * at Start or right after Pick records it.
 */
#include "enemies/Book.h"

#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/GameController.h"
#include "packages/minimap/MapItem.h"

namespace velmora {

void Book::Start() {
    if (Controller::IsBookPicked(type)) Vanish();
}

void Book::Update() {
    if (engine::Transform* spinning = bookTransform.Get())
        spinning->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), kSpinDegreesPerSecond * engine().time().deltaTime);
}

bool Book::IsPicked() const { return Controller::IsBookPicked(type); }

void Book::Pick() {
    std::string text = collectionText;
    // Recorded before the controller is looked up, so the pick counts even when no text or sound
    // can follow.
    if (Controller::BookPicked(type)) text += kAllFoundText;
    if (GameController* game = GameController::SharedController()) {
        game->ShowTipText(text, kTextSeconds);
        if (SoundManager* sounds = game->soundManager.Get()) sounds->PlayTaskSound(collectionClip);
    }
    Vanish();
}

void Book::Vanish() {
    gameObject().SetActive(false);
    if (packages::MapItem* item = mapItem.Get()) item->DestroyItem(true);
    // Dropping the reference keeps a repeated Vanish from destroying the icon twice.
    mapItem = {};
}

}  // namespace velmora
