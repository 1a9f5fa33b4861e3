#pragma once
// The one component of the gameplay scene that runs a run: it brings the scene from loading
// to play, holds the game state everyone consults, pauses and resumes, and leaves or reloads
// the scene. Reached through `sharedInstance`.

#include <string>

#include "data/Constants.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class GameController : public engine::Cloneable<GameController> {
public:
    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- queries ---
    static GameController* SharedController() { return sharedInstance.Get(); }
    bool CanInteract() const { return state == Constants::GameState::kGameStateStarted; }
    bool HasGameStarted() const { return state != Constants::GameState::kGameStateNotStarted; }
    bool UsingControls() const { return isUsingControls; }

    // --- commands ---
    void PauseGame(bool isPaused);
    void PauseGameAfterDelay();
    void HomePressed();
    void RestartPressed();
    void UpgradesPressed();
    void LoadLevel(const std::string& levelName);
    void AdventuresPlayClicked();

    static engine::Ref<GameController> sharedInstance;  // empty when no gameplay scene runs

    // --- set by the scene ---
    engine::Ref<engine::GameObject> menuUITransform;  // the in-game menu panel; may be unset
    engine::Ref<engine::GameObject> terrain;          // activated at start; may be unset

    // --- run-time ---
    Constants::GameState state = Constants::GameState::kGameStateNotStarted;
    bool isUsingControls = false;
    int collectedCurrency = 0;  // AP earned in this run
    int prevLevel = 0;          // the level when last shown

private:
    engine::Sequence LoadingSequence();
    engine::Sequence OpeningMessageSequence();
};
