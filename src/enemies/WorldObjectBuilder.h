#pragma once
// Places the story's world objects from the layout: the books, the wise guides with their
// tips, the special-effect casters with their zones and bolt templates and the sleeping
// props; and the caves' fog switches (CaveArea) on the doorway zones the world builder made.
//
//   Book_<type>                 Book, MapItem (icon "Book")
//     model                     the kit's book (tagged "Book", trigger); "BookModel" spins
//   WiseGuide                   WiseObject (adds its own MapItem, icon "Wise")
//     model                     the kit's wise cat (tagged "WiseCat", trigger), WiseRenderer
//   <creature>                  the creature (EnemyBuilder), hand-placed, provokable and not
//                               patrolling; SpecialEffectEnemy
//     <effect>                  the bolt template, inactive: tagged "SpecialEffect", VisualEffect
//   CasterZone                  sphere trigger of the site's range, SpecialEffectTrigger
//   Prop_<kind>                 kinematic Rigidbody asleep, WakeOnTouch
//     model(s)                  the prop's model, a crate's boards; crates and stones that stay
//                               where they fall: BreakableFragment (off) on each drawn part

#include <string_view>
#include <vector>

#include "world/models/ModelId.h"

namespace engine {
class Engine;
}

namespace velmora {

class Book;
class CaveArea;
class GameWorld;
class ModelKit;
class SoundKit;
class SpecialEffectEnemy;
class StoryLayout;
class WakeOnTouch;
class WiseObject;

// What was placed, in layout order.
struct WorldObjects {
    std::vector<Book*> books;
    std::vector<WiseObject*> guides;
    std::vector<SpecialEffectEnemy*> casters;
    std::vector<WakeOnTouch*> props;
};

class WorldObjectBuilder {
public:
    static constexpr float kBoltSpeed = 14.0f;     // metres per second of a cast bolt
    static constexpr float kBoltLifetime = 4.0f;   // seconds before a missed bolt goes
    static constexpr const char* kBookIcon = "Book";
    static constexpr const char* kGuideIcon = "Wise";

    // `sounds` may be null (silent objects). Entries the game cannot build (a caster's
    // unknown effect) are skipped with a warning naming them.
    static WorldObjects Build(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, const GameWorld& world,
                              const StoryLayout& story);
    // A CaveArea on each of the world's doorway zones, switching that cave's inner fog; in the
    // world's order.
    static std::vector<CaveArea*> AddCaves(GameWorld& world);

    // The bolt model of an effect name ("ShadowBolt", "FlameBolt", "SporeBolt", "VenomBolt");
    // false for any other name.
    static bool EffectModel(std::string_view name, ModelId& id);
};

}  // namespace velmora
