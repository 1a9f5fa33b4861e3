#pragma once
// Assembles the gameplay scene: the world, the sky and its lights, the horse at its start
// point by its home, the follow camera, the zone with which the horse provokes creatures and
// a few creatures near the start, the heads-up display with the in-game menu, the
// sound manager, and the game controller wired to all of them. Registered as "GamePlayScene".
//
// The content (world, models, sounds) is made from a fixed seed, so every run plays on the
// same island with the same sounds; the kits are made once per program run and shared.

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace velmora {

class GameController;
class ModelKit;
class SoundKit;
class WorldLayout;
class SoundManager;
class StoryLayout;

class GameplayScene {
public:
    static constexpr std::uint64_t kContentSeed = 20240611;  // the island and its sounds

    // --- operations ---
    // Builds the whole scene into `engine`; its game controller starts with the next frame.
    static void Build(engine::Engine& engine);
    // The sound manager on its own object, every clip from `kit`, and the ambient sources
    // that follow the music volume.
    static SoundManager& AddSoundManager(engine::Engine& engine, const SoundKit& kit);
    // The sounds of every gameplay scene of this program run.
    static const SoundKit& Sounds();
    static ModelKit& Models();
    // The island's layout, worked out once from the content seed.
    static std::shared_ptr<const WorldLayout> Layout();
    // Where the island's story stands in every gameplay scene of this program run: the layout
    // given to UseStory (a `--layout` file), else the built-in one.
    static std::shared_ptr<const StoryLayout> Story();
    static void UseStory(std::shared_ptr<const StoryLayout> story);  // null: the built-in one again
};

}  // namespace velmora
