#include "gameplay/GameController.h"

#include "data/Controller.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

using GameState = Constants::GameState;

engine::Ref<GameController> GameController::sharedInstance;

void GameController::Awake() {
    if (!sharedInstance) sharedInstance = engine::Ref<GameController>(this);
}

void GameController::Start() {
    engine().UnloadUnusedAssets();
    Controller::Init();
    Controller::SetQuality(Controller::GetQuality());
    isUsingControls = false;
    collectedCurrency = 0;
    prevLevel = Controller::GetLevel();
    state = GameState::kGameStateNotStarted;
    Controller::UpdateGamePlayCount();
    if (auto* t = terrain.Get()) t->SetActive(true);
    StartSequence(LoadingSequence());
    Invoke("PauseGameAfterDelay", 0.5f, [this] { PauseGameAfterDelay(); });
}

void GameController::Update() {}

void GameController::OnDestroy() {
    CancelInvoke();
    if (sharedInstance.Get() == this) sharedInstance.Reset();
}

engine::Sequence GameController::LoadingSequence() {
    co_await engine::WaitForSeconds(1.0);
    if (engine::Platform::Get().IsPhone()) StartSequence(OpeningMessageSequence());
    else state = GameState::kGameStateStarted;
}

engine::Sequence GameController::OpeningMessageSequence() {
    co_await engine::WaitForSeconds(4.5);
    state = GameState::kGameStateStarted;
}

void GameController::PauseGame(bool isPaused) {
    state = isPaused ? GameState::kGameStatePaused : GameState::kGameStateStarted;
    engine().time().timeScale = isPaused ? 0.0f : 1.0f;
}

void GameController::PauseGameAfterDelay() {
    auto* menu = menuUITransform.Get();
    if (menu && menu->activeSelf()) {
        state = GameState::kGameStatePaused;
        engine().time().timeScale = 0.0f;
    }
}

void GameController::HomePressed() { LoadLevel("MenuScene"); }

void GameController::RestartPressed() { LoadLevel(engine().scenes().activeSceneName()); }

void GameController::UpgradesPressed() {
    Controller::shouldSwitchToUpgrades = true;
    HomePressed();
}

void GameController::LoadLevel(const std::string& levelName) {
    engine().UnloadUnusedAssets();
    engine().scenes().LoadScene(levelName);
}

void GameController::AdventuresPlayClicked() {
    if (state == GameState::kGameStateNotStarted) state = GameState::kGameStateStarted;
    else RestartPressed();
}
