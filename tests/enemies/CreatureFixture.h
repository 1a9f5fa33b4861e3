#pragma once
// The real gameplay scene, started with the menu closed and left to settle until the camera
// stands behind the horse (which faces +Z from its start). Test creatures are built with the
// game's own builder at places given relative to the horse: x to its right, y ahead of it.
// Ahead of the horse is on screen; far behind it is not.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "enemies/Enemy.h"
#include "enemies/EnemyBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameplaySceneFixture.h"
#include "player/OrvPlayer.h"
#include "player/OrvSlider.h"
#include "world/scene/WorldLayout.h"

class CreatureFixture : public GameplaySceneFixture {
public:
    static constexpr double kSettled = 5.0;  // seconds after start-up: the run is on, the camera behind

    void SetUp() override {
        GameplaySceneFixture::SetUp();
        LoadGameplay(false);
        RunUntil(kSettled);
    }

    OrvPlayer& horse() { return *game().player; }
    float Energy() { return ui().healthSlider->value(); }

    // World position of (right, ahead) from the horse, on the ground or water there.
    glm::vec3 Beside(glm::vec2 at) {
        const engine::Transform& t = horse().transform();
        const glm::vec3 flatForward = glm::normalize(glm::vec3(t.forward().x, 0.0f, t.forward().z));
        const glm::vec3 right(flatForward.z, 0.0f, -flatForward.x);
        glm::vec3 p = t.position() + right * at.x + flatForward * at.y;
        p.y = GameplayScene::Layout()->SurfaceHeight(p.x, p.z);
        return p;
    }

    // A hand-placed creature, started (it sets itself up in its first frame).
    Enemy& HandPlaced(Constants::EnemyType type, glm::vec2 at, bool provokable = false, float yaw = 0.0f) {
        EnemyBuilder::Options options;
        options.handPlaced = true;
        options.canBeProvoked = provokable;
        options.position = Beside(at);
        options.yaw = yaw;
        Enemy& enemy = EnemyBuilder::BuildCreature(engine, GameplayScene::Models(), &GameplayScene::Sounds(), type, options);
        Frame();
        return enemy;
    }

    // A pooled creature placed as the spawner places one: dropped from 200 at `world` x, z.
    Enemy& PooledAt(Constants::EnemyType type, glm::vec2 worldXz, bool init = true) {
        Enemy& enemy = EnemyBuilder::BuildCreature(engine, GameplayScene::Models(), &GameplayScene::Sounds(), type, {});
        enemy.Reset();
        enemy.transform().SetPosition(glm::vec3(worldXz.x, 200.0f, worldXz.y));
        enemy.gameObject().SetActive(true);
        if (init) enemy.Init();
        return enemy;
    }
    Enemy& Pooled(Constants::EnemyType type, glm::vec2 at) {
        const glm::vec3 p = Beside(at);
        return PooledAt(type, {p.x, p.z});
    }

    float DistanceToHorse(const Enemy& enemy) {
        return glm::distance(enemy.transform().position(), horse().transform().position());
    }

    // Frames until `done` holds or `seconds` pass; whether it held.
    template <class Done>
    bool RunFor(double seconds, Done done) {
        const double end = engine.time().time + seconds;
        while (engine.time().time < end) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};
