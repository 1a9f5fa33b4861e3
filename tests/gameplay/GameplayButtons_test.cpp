// The gameplay buttons in the real scene: the attack, pause and power buttons act only while
// the run is on, resume only once it has started and is not running, the links leave the game
// in any state, and the camera button switches the view only when the camera stands still.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Controller.h"
#include "enemies/CreatureFixture.h"
#include "enemies/EnemyGenerator.h"
#include "engine/core/GameObject.h"
#include "player/Fireball.h"
#include "player/OrvCamera.h"
#include "ui/GameplayClickHandler.h"

using GameState = Constants::GameState;
using PlayerState = Constants::PlayerState;
using CameraState = Constants::CameraState;

namespace {

constexpr int kUses = 5;  // owned uses of every power before a press

class GameplayButtons : public CreatureFixture {
protected:
    GameplayClickHandler& Buttons() { return *engine.FindObjectOfType<GameplayClickHandler>(); }
    OrvCamera& Follow() { return *engine.FindWithTag("MainCamera")->GetComponent<OrvCamera>(); }

    // Every power owned kUses times, the horse idle and in no power's effect.
    void Restock() {
        Controller::UpdateInvincibilites(kUses - Controller::GetInvincibilites());
        Controller::UpdateHealings(kUses - Controller::GetHealings());
        Controller::UpdateFireballs(kUses - Controller::GetFireballs());
        Controller::UpdateLightenings(kUses - Controller::GetLightenings());
    }
    // The run back on and left to settle: the swing over, balls and invincibility gone.
    void Settle() {
        game().state = GameState::kGameStateStarted;
        engine.time().timeScale = 1.0f;
        RunFor(4.0, [&] { return horse().State() == PlayerState::kPlayerIdle && !horse().IsInvincible(); });
        for (Fireball* ball : engine.FindObjectsOfType<Fireball>()) engine.Destroy(ball->gameObject());
        Frame();
    }
};

TEST_F(GameplayButtons, AttackPauseAndThePowersActOnlyWhileTheRunIsOn) {
    // No creature but the test's own: a bite's hit reaction would keep the horse from swinging.
    if (EnemyGenerator* spawner = game().enemyGenerator.Get()) spawner->StopGeneration();
    for (Enemy* e : engine.FindObjectsOfType<Enemy>()) e->health = 0, e->Die(false);
    Enemy* target = nullptr;  // a sturdy creature within the lightning's reach, placed anew for each press
    int health = 0;
    struct Button {
        const char* name;
        void (GameplayClickHandler::*press)();
        std::function<int()> uses;    // owned uses it spends; none for attack and pause
        std::function<bool()> acted;  // what the press does, seen at once or after a second
        double after;                 // seconds until `acted` is read
    };
    const std::vector<Button> buttons = {
        {"attack", &GameplayClickHandler::AttackClicked, nullptr,
         [&] { return horse().State() == PlayerState::kPlayerAttacking; }, 0.0},
        {"pause", &GameplayClickHandler::PauseClicked, nullptr,
         [&] { return game().state == GameState::kGameStatePaused && engine.time().timeScale == 0.0f; }, 0.0},
        {"invincibility", &GameplayClickHandler::InvincibilityPressed, Controller::GetInvincibilites,
         [&] { return horse().IsInvincible(); }, 0.0},
        {"healing", &GameplayClickHandler::HealingPressed, Controller::GetHealings,
         [&] { return engine.FindObjectOfType<Fireball>() != nullptr; }, 1.0},
        {"fireball", &GameplayClickHandler::FireballPressed, Controller::GetFireballs,
         [&] { return engine.FindObjectOfType<Fireball>() != nullptr; }, 1.0},
        {"lightning", &GameplayClickHandler::LighteningPressed, Controller::GetLightenings,
         [&] { return target->health < health; }, 0.0},
    };
    for (GameState s : {GameState::kGameStateNotStarted, GameState::kGameStateStarted, GameState::kGameStatePaused,
                        GameState::kGameStateEnded}) {
        for (const Button& b : buttons) {
            SCOPED_TRACE(std::string(Constants::Name(s)) + ", " + b.name);
            Restock();
            Settle();
            ASSERT_EQ(horse().State(), PlayerState::kPlayerIdle);
            ASSERT_FALSE(horse().IsInvincible());
            if (target) engine.Destroy(target->gameObject());
            target = &HandPlaced(Constants::EnemyType::kEnemyStag, {0.0f, horse().attackRadius * 1.5f});
            target->maxHealth = target->health = health = 1000000;
            game().state = s;
            (Buttons().*b.press)();
            if (b.after > 0.0) {
                game().state = GameState::kGameStateStarted;  // time runs for the throw
                Run(b.after);
            }
            const bool running = s == GameState::kGameStateStarted;
            EXPECT_EQ(b.acted(), running);
            if (b.uses) {
                EXPECT_EQ(b.uses(), running ? kUses - 1 : kUses);
            }
            game().state = GameState::kGameStateStarted;
        }
    }
}

TEST_F(GameplayButtons, ResumeActsOnlyOnceTheRunHasStartedAndIsNotRunning) {
    const struct {
        GameState from;
        bool resumes;
    } cases[] = {
        {GameState::kGameStateNotStarted, false},
        {GameState::kGameStateStarted, false},
        {GameState::kGameStatePaused, true},
        {GameState::kGameStateEnded, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Constants::Name(c.from)));
        game().state = c.from;
        engine.time().timeScale = 0.0f;
        Buttons().ResumeClicked();
        EXPECT_EQ(game().state, c.resumes ? GameState::kGameStateStarted : c.from);
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.resumes ? 1.0f : 0.0f);
    }
}

TEST_F(GameplayButtons, TheSocialLinkLeavesTheGameInAnyState) {
    std::vector<std::string> opened;
    engine::Platform::Get().openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    for (GameState s : {GameState::kGameStateNotStarted, GameState::kGameStateStarted, GameState::kGameStatePaused,
                        GameState::kGameStateEnded}) {
        SCOPED_TRACE(std::string(Constants::Name(s)));
        game().state = s;
        opened.clear();
        Buttons().LikeUsPressed();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], std::string(Controller::facebookPageURL));
        Buttons().GoToRate();
        Buttons().SharePressed();
        EXPECT_EQ(opened.size(), 1u) << "the desktop has no store page to rate on and no share sheet";
    }
}

TEST_F(GameplayButtons, TheCameraButtonSwitchesTheViewOnlyWhenTheCameraStandsStill) {
    OrvCamera& camera = Follow();
    Buttons().CameraClicked();
    EXPECT_EQ(camera.state, CameraState::kCameraStarting) << "the opening move is never cut short";
    ASSERT_TRUE(RunFor(10.0, [&] { return camera.state == CameraState::kCameraBack; }));
    Buttons().CameraClicked();
    EXPECT_EQ(camera.state, CameraState::kCameraRotating);
    EXPECT_EQ(camera.targetState, CameraState::kCameraTop);
    Buttons().CameraClicked();  // during the turn: ignored
    EXPECT_EQ(camera.state, CameraState::kCameraRotating);
    EXPECT_EQ(camera.targetState, CameraState::kCameraTop);
    ASSERT_TRUE(RunFor(5.0, [&] { return camera.state == CameraState::kCameraTop; }));

    Buttons().CameraClicked();  // after the turn: back again
    EXPECT_EQ(camera.state, CameraState::kCameraRotating);
    EXPECT_EQ(camera.targetState, CameraState::kCameraBack);
    ASSERT_TRUE(RunFor(5.0, [&] { return camera.state == CameraState::kCameraBack; }));
}

}  // namespace
