#pragma once
// The real gameplay scene with story objects placed by hand near the horse (x to its right,
// y ahead of it), built by the game's own builder from a layout filled in the test.

#include <string>

#include "enemies/CreatureFixture.h"
#include "enemies/WorldObjectBuilder.h"
#include "world/scene/GameWorld.h"
#include "world/story/StoryLayout.h"

class WorldObjectsFixture : public CreatureFixture {
public:
    StoryPlace Near(glm::vec2 at, float yaw = 0.0f) {
        const glm::vec3 p = Beside(at);
        return StoryPlace{{p.x, p.z}, yaw};
    }

    // Builds `story`'s objects and runs the frame they start in.
    WorldObjects Place(const StoryLayout& story) {
        GameWorld world(GameplayScene::Layout());
        WorldObjects placed = WorldObjectBuilder::Build(engine, GameplayScene::Models(), &GameplayScene::Sounds(), world, story);
        Frame();
        return placed;
    }

    // The horse stands at `object`'s place (as if it walked in), then a few frames pass.
    void HorseTo(const glm::vec3& at, int frames = 3) {
        horse().transform().SetPosition(at);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // The horse leaves for a place 60 m to the left of its start, out of the zones placed in tests.
    void HorseAway() { HorseTo(away_); }

    void SetUp() override {
        CreatureFixture::SetUp();
        away_ = Beside({-60.0f, 0.0f});
        away_.y += 0.5f;
    }

private:
    glm::vec3 away_{0.0f};
};
