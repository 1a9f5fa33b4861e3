#pragma once
// Makes the family and the home base in the gameplay scene:
//
//   HomeBase                    BonfireController
//     Bonfire1..4               the kit's Bonfire, lit once its member is found
//     Fence / Fence<n>          the pieces of the horse's pen and of member n's (the kit's FencePiece)
//     Home<n>                   member n's spot at the base
//   Log / Log<n>                the kit's Log (tagged "Log") with a Log, out in the world
//   FamilyMember<n>             Rigidbody, BoxCollider, FamilyMember, AudioSource (voice), MapItem "M"
//     model                     the kit's Mate1, Mate2, Foal3 or Foal4
//     HealthBar                 EnergyBar, kept hidden
//   Fire                        a trigger that burns the horse, with flames
//   Trunk                       the kit's FallenTrunk with a Trunk, near the base
//
// Where the base's pieces and logs stand comes from the island's seed (HomeBaseLayout); where
// the members wait and the fires burn from the story's layout.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "world/scene/HomeBaseLayout.h"

namespace engine {
class Engine;
}

namespace velmora {

class BonfireController;
class FamilyMember;
class Fire;
class WorldLayout;
class ModelKit;
class OrvPlayer;
class SoundKit;
class StoryLayout;
class Trunk;
struct FamilySite;

struct FamilyScene {
    BonfireController* homeBase = nullptr;
    std::array<FamilyMember*, HomeBaseLayout::kFamilyCount> members{};  // [n - 1]: member n; null when the layout has none
    std::vector<Fire*> fires;
    std::vector<Trunk*> trunks;
};

class FamilyBuilder {
public:
    static constexpr float kBarLift = 0.4f;      // metres above the model's top
    static constexpr float kMemberMass = 120.0f; // kilograms
    static constexpr float kTrunkMass = 300.0f;  // kilograms

    // Builds everything and hands the members to the horse (`familyMembers`). `sounds` may be
    // null (silent members and trunks).
    static FamilyScene Build(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, const WorldLayout& world,
                             const StoryLayout& story, OrvPlayer& horse);
    // One member waiting at `site`, whose home is `home`.
    static FamilyMember& BuildMember(engine::Engine& engine, ModelKit& models, const SoundKit* sounds,
                                     const WorldLayout& world, const FamilySite& site, const Spot& home);
    static BonfireController& BuildHomeBase(engine::Engine& engine, ModelKit& models, const WorldLayout& world);
    static Fire& BuildFire(engine::Engine& engine, ModelKit& models, glm::vec3 position, float radius);
    static Trunk& BuildTrunk(engine::Engine& engine, ModelKit& models, const SoundKit* sounds, glm::vec3 position, float yaw);
};

}  // namespace velmora
