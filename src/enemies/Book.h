#pragma once
// One of the four books lying in the world. Touching it (the horse's "Book" trigger) records
// it, shows its text, plays its clip through the sound manager and hides it for good: a book
// picked in an earlier run is gone, with its map icon, from the start of every later run.
// Picking a book opens its power in the in-game shop (the shop reads the same record).
//
// Scene set-up: the object carries the book's trigger collider (tagged "Book"), this
// component and, optionally, its mini-map item; `bookTransform` is the spinning model.

#include <memory>
#include <string>

#include "data/Constants.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace packages {
class MapItem;
}

namespace velmora {

class Book : public engine::Cloneable<Book> {
public:
    static constexpr float kSpinDegreesPerSecond = 30.0f;  // about the vertical axis
    static constexpr float kTextSeconds = 2.0f;            // how long the collection text shows
    static constexpr const char* kAllFoundText = "\nAll Books have been Found!";

    // --- lifecycle ---
    void Start() override;
    void Update() override;

    // --- called by the horse's contact ---
    void Pick();

    // --- readable ---
    bool IsPicked() const;  // as recorded in the progress store

    // --- settings, set by the scene ---
    Constants::BookType type = Constants::BookType::kBookLightning;
    engine::Ref<engine::Transform> bookTransform;  // spins; unset: nothing spins
    std::string collectionText;                    // shown when picked
    std::shared_ptr<const engine::AudioClip> collectionClip;  // unset: the sound manager's task clip
    engine::Ref<packages::MapItem> mapItem;        // its icon; may be unset

private:
    void Vanish();  // hidden, icon gone
};

}  // namespace velmora
