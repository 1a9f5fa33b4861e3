// Scoring, level-up, damage and refills, and the end of a run, on the real gameplay scene.

#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "gameplay/GameplaySceneFixture.h"
#include "player/OrvPlayer.h"
#include "player/OrvSlider.h"

using namespace velmora;

using GameState = Constants::GameState;

namespace {

// Each test reaches running play through StartPlaying, then calls the controller or clicks the
// interface, and reads the outcome back from the run tally, the bars, the texts or the counted
// sounds.
class GameControllerScoring : public GameplaySceneFixture {
protected:
    // Runs to 1.1 s, just past the one-second loading wait. A failed ASSERT in here returns from
    // this helper alone, and the calling test carries on.
    void StartPlaying() {
        LoadGameplay(/*menuOpen=*/false);
        RunUntil(1.1);
        ASSERT_EQ(game().state, GameState::kGameStateStarted);
    }
    // As a paying caller does: store first, then report.
    void Earn(int ap) {
        Controller::UpdateCurrency(ap);
        game().UpdateData(ap, Constants::EnemyType::kEnemyStag, Constants::ExtraType::kExtraNone);
    }
    // Gives the total so far, not the number since the last call, so a test that earns twice
    // compares running totals.
    int LevelUps() { return OneShotsOf(sounds().levelUpClip); }
};

}  // namespace

TEST_F(GameControllerScoring, StartUpShowsTheStoredLevelWithoutALevelUp) {
    Controller::Init();
    // The expected levels fit one level per 1000, counted from 1: 5500 / 1000 gives 5, plus 1 is
    // 6. The amount is stored before the scene loads, so the controller starts out at 6 instead of
    // seeing a rise to it.
    Controller::UpdateCurrency(5500);  // level 6 from earlier runs
    StartPlaying();
    EXPECT_EQ(game().prevLevel, 6);
    EXPECT_EQ(game().collectedCurrency, 0);
    EXPECT_EQ(LevelUps(), 0);
    EXPECT_NE(MessageText(), "Level Up");
    ASSERT_NE(ui().levelTextGameplay.Get(), nullptr);
    EXPECT_EQ(ui().levelTextGameplay->text, "6");
}

TEST_F(GameControllerScoring, CrossingLevelsAnnouncesOnceEachTime) {
    // 950 is still level 1. Adding 100 makes 1050, level 2; adding 1150 makes 2100, level 3.
    const struct {
        const char* name;
        int storedBefore;
        int earned;
        int levelAfter;
    } cases[] = {
        {"950 + 100 crosses one level", 950, 100, 2},
        {"950 + 1150 crosses two levels", 950, 1150, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scene, store and run values are all wiped before the next case, or the currency and
        // sounds of the first would count towards the second.
        engine.Clear();
        store->DeleteAll();
        Controller::ResetRunValuesForTests();
        Controller::Init();
        Controller::UpdateCurrency(c.storedBefore);
        StartPlaying();
        Earn(c.earned);
        EXPECT_EQ(game().prevLevel, c.levelAfter);
        // One report gives one announcement however many levels it crosses: going from 1 to 3
        // plays the sound once.
        EXPECT_EQ(LevelUps(), 1);
        EXPECT_EQ(MessageText(), "Level Up");
        EXPECT_TRUE(MessageShown());
        EXPECT_EQ(ui().levelTextGameplay->text, std::to_string(c.levelAfter));
        Earn(10);  // same level: nothing more
        EXPECT_EQ(LevelUps(), 1);
        // The tally holds this run's earnings without the 950 stored earlier: 100 + 10 = 110 in
        // the first case, 1150 + 10 = 1160 in the second.
        EXPECT_EQ(game().collectedCurrency, c.earned + 10);
    }
}

TEST_F(GameControllerScoring, NegativeReportLowersTheRunTally) {
    StartPlaying();
    Earn(300);
    // Goes to UpdateData directly, without the store step that Earn takes first: 300 - 120 leaves
    // 180.
    game().UpdateData(-120, Constants::EnemyType::kEnemyNone, Constants::ExtraType::kExtraNone);
    EXPECT_EQ(game().collectedCurrency, 180);
}

TEST_F(GameControllerScoring, DamageLowersTheEnergyBarUnlessTheHorseIsInvincible) {
    StartPlaying();
    OrvSlider& energy = *ui().healthSlider;
    // Kept as the reference for the whole test, because damage comes off the bar one for one and
    // the refill must return to this same value.
    const float full = energy.value();
    game().ApplyPlayerDamage(40);
    EXPECT_FLOAT_EQ(energy.value(), full - 40.0f);
    game().player->isInvincible = true;
    game().ApplyPlayerDamage(40);
    // Had the second hit counted, the bar would stand at full - 80.
    EXPECT_FLOAT_EQ(energy.value(), full - 40.0f);
    game().player->isInvincible = false;

    game().HealPlayer(0.1f);
    EXPECT_GT(energy.value(), full - 40.0f);
    game().RefillEnergy();
    EXPECT_FLOAT_EQ(energy.value(), full);
    EXPECT_TRUE(sounds().healthRechargeSource->isPlaying());
}

TEST_F(GameControllerScoring, MushroomRefillsEveryBar) {
    StartPlaying();
    game().ApplyPlayerDamage(30);
    // Nothing in this test lowers the water bar by hand, so this makes sure it is below full
    // already; otherwise the refill check on it would prove nothing.
    ASSERT_LT(ui().waterSlider->value(), 1.0f);
    engine::ui::Slider* stamina = ui().gameMenuStaminaSlider.Get();
    ASSERT_NE(stamina, nullptr);
    stamina->SetValue(0.3f);  // spent on a double run
    game().RefillEverything();
    EXPECT_FLOAT_EQ(ui().healthSlider->value(), ui().healthSlider->maxValue());
    EXPECT_FLOAT_EQ(ui().waterSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(stamina->value(), stamina->maxValue());
}

TEST_F(GameControllerScoring, ABoughtAttackUpgradeHitsHarderAtOnce) {
    StartPlaying();
    OrvPlayer& horse = *game().player;
    const int before = horse.damageValue;
    // Adding exactly the price gives the purchase below something to spend.
    Controller::UpdateCurrency(Controller::GetAttackUpgradePrice());
    ui().UpgradeAttack();
    // Stops here if the purchase did not go through, since the horse would then match the old
    // attack value anyway.
    ASSERT_GT(Controller::GetAttack(), before);
    EXPECT_EQ(horse.damageValue, Controller::GetAttack());
}

TEST_F(GameControllerScoring, RunEndsOnceWhenBothBarsRunEmpty) {
    StartPlaying();
    auto* restart = game().restartButtonRectTransform.Get();
    auto* moreGames = game().moreGamesButtonRectTransform.Get();
    ASSERT_NE(restart, nullptr);
    ASSERT_NE(moreGames, nullptr);
    // Taken before the end of the run, because the buttons rise by 113 from wherever the scene put
    // them. A second rise would show as 226.
    const glm::vec2 restartAt = restart->anchoredPosition();
    const glm::vec2 moreGamesAt = moreGames->anchoredPosition();
    // Starts the flashing low-energy warning, so that the end of the run has something to cancel.
    game().SliderLessThan20("Energy Low,\nHunt Now!");

    game().SliderEmpty();
    game().SliderEmpty();  // the other bar empties too
    EXPECT_EQ(game().state, GameState::kGameStateEnded);
    EXPECT_EQ(game().player->state, Constants::PlayerState::kPlayerDead);
    EXPECT_EQ(restart->anchoredPosition(), restartAt + glm::vec2(0.0f, 113.0f));
    EXPECT_EQ(moreGames->anchoredPosition(), moreGamesAt + glm::vec2(0.0f, 113.0f));
    EXPECT_EQ(OneShotsOf(sounds().gameOverClip), 1);
    ASSERT_NE(ui().gameOverItems.Get(), nullptr);
    EXPECT_TRUE(ui().gameOverItems->activeInHierarchy());
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(notices().IsInvoking(engine::InvokeName("ShowLowEnergyLabel")));
    EXPECT_FALSE(notices().IsInvoking(engine::InvokeName("HideLowEnergyLabel")));
    Run(2.0);
    EXPECT_FALSE(MessageShown()) << "the warning's flashes were cancelled";
    EXPECT_FALSE(game().CanInteract());
}

// The menu opens over the game-over panel (its button stays on screen) and pauses; closing it
// with Play or on a popup's close must leave the run over, not bring the dead horse back.
TEST_F(GameControllerScoring, AFinishedRunStaysFinishedThroughTheMenu) {
    StartPlaying();
    auto* restart = game().restartButtonRectTransform.Get();
    ASSERT_NE(restart, nullptr);
    const glm::vec2 restartAt = restart->anchoredPosition();
    game().SliderEmpty();
    ASSERT_EQ(game().state, GameState::kGameStateEnded);
    engine::ui::Interface& ui = engine::ui::Interface::Of(engine);

    ASSERT_TRUE(ui.Click("menuButton"));
    // Pausing overwrites the ended state, so the controller has to remember the end of the run
    // apart from this value to return to it on resume.
    EXPECT_EQ(game().state, GameState::kGameStatePaused);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    ASSERT_TRUE(ui.Click("resumeButton"));
    EXPECT_EQ(game().state, GameState::kGameStateEnded);
    EXPECT_FALSE(game().CanInteract());
    EXPECT_EQ(engine.time().timeScale, 1.0f);

    game().PauseGame(true);
    game().PauseGame(false);
    EXPECT_EQ(game().state, GameState::kGameStateEnded);

    // Whatever empties next, the run ended once: the buttons rose once, one game-over sound.
    game().SliderEmpty();
    Run(1.0);
    EXPECT_EQ(restart->anchoredPosition(), restartAt + glm::vec2(0.0f, 113.0f));
    EXPECT_EQ(OneShotsOf(sounds().gameOverClip), 1);
}

TEST_F(GameControllerScoring, EmptyWaterBarEndsTheRunThroughTheDisplay) {
    StartPlaying();
    // A full water bar is 1.0, so 5.0 empties it whatever it held. The test leaves SliderEmpty
    // alone: the bar's own path has to end the run within the next frame.
    ui().waterSlider->DecrementSliderValue(5.0f);
    Frame();
    EXPECT_EQ(game().state, GameState::kGameStateEnded);
    EXPECT_EQ(OneShotsOf(sounds().gameOverClip), 1);
}
