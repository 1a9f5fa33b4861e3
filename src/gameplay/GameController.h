#pragma once
// The one component of the gameplay scene that runs a run: it brings the scene from loading
// to play, holds the game state everyone consults, routes the joystick to the horse, pauses,
// opens the in-game menu, leaves or reloads the scene, keeps the run's score and ends the run.
// What the heads-up display's message and help labels say is its GameNotices' work; the
// notice operations here forward to it. Reached through `sharedInstance`; it is also the
// progress store's announcer while the scene runs.
//
// Every timer here (scheduled calls, loading sequences) runs on game time, so a paused game
// (time scale 0) holds them.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/Constants.h"
#include "data/ProgressAnnouncer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Light;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace packages {
struct MovingJoystick;
class VirtualJoystick;
}  // namespace packages

namespace velmora {

class BonfireController;
class EffectsHandler;
class DependentUnlocker;
class Enemy;
class EnemyGenerator;
class GameNotices;
class OrvPlayer;
class SoundManager;
class Task;
class UIController;

class GameController : public engine::Cloneable<GameController>, public ProgressAnnouncer {
public:
    using MateDelegate = engine::Event<>;

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- queries ---
    static GameController* SharedController() { return sharedInstance.Get(); }
    bool UsingControls() const { return isUsingControls; }
    bool CanInteract() const { return state == Constants::GameState::kGameStateStarted; }
    bool HasGameStarted() const { return state != Constants::GameState::kGameStateNotStarted; }
    bool ShowingMap() const { return isShowingMap; }
    void ShowingMap(bool showing) { isShowingMap = showing; }
    bool CanAttackMate() const { return canAttackMate; }
    bool IsMateUnderAttack() const;  // the save timer runs: a mate attacker is out
    void CanAttackMate(bool canAttack) { canAttackMate = canAttack; }

    // --- commands ---
    void PauseGame(bool isPaused);
    void PauseGameAfterDelay();  // pauses when the in-game menu panel is open
    void MenuPressed();
    void HomePressed();
    void RestartPressed();  // reloads whatever scene is active
    void UpgradesPressed();
    // Every way out of the scene goes through here; the clock runs again for the next one.
    void LoadLevel(const std::string& levelName);
    void AdventuresPlayClicked();
    void StartFly();
    void EndFly();
    void ShowEditScreen();
    void HideEditScreen();
    // Soft shadows on `shadowsLight` for high quality off Android, none otherwise.
    // `reScaleUI` has no further effect.
    void ChangeQuality(bool reScaleUI);
    void ResetJoystick();
    void CheckKeyboardControls() {}
    void StopSaveTimer();  // the mate attacker was killed in time

    // --- joystick notifications (moves acted on only while started, the release always) ---
    void On_JoystickMoveStart(const packages::MovingJoystick& move);
    void On_JoystickMove(const packages::MovingJoystick& move);
    void On_JoystickMoveEnd(const packages::MovingJoystick& move);
    // Runs at y-axis 0.5 and above, walks below.
    void Move(glm::vec2 movingVal, float yAxis);

    // --- forwarding ---
    // Starts enemy spawning once the camera's opening move ends (nothing without a spawner).
    void CallEnemyGenerator();
    void PlayBackgroundSound(bool isDay);
    int GetEnemyTypeNumber(Constants::EnemyType type) const;   // always 0
    std::string GetEnemyTag(Constants::EnemyType type) const;  // always "Untagged"
    // A dead pooled creature left the world: the spawner counts it as gone and takes it back.
    // Without a spawner nothing more happens; the creature stays deactivated.
    void ReduceEnemies(Enemy& enemy);

    // --- scoring and results ---
    // After the caller stored the currency: shows the run's tally and the level, and
    // announces a level-up once however many levels were gained.
    void UpdateData(int val, Constants::EnemyType type, Constants::ExtraType extra);
    void SliderEmpty();  // a bar ran empty: the horse dies and the run ends
    void ShowGameOverItems(int stars);  // at most once per run
    void UpdateGameOverUI();  // raises the restart and more-games buttons by 113 units
    void ApplyPlayerDamage(int damageValue);  // nothing while the horse is invincible
    void HealPlayer(float healVal);
    void RefillEnergy();
    void RefillEverything();
    void CheckForMateAttack();
    // A creature was sent after a family member: unless it is killed within
    // `mateAttackTimeInSeconds`, the member is lost (MateKilled is raised).
    void StartSaveTimer();

    // --- notices: forwarded to `notices` (nothing without it) ---
    // message label
    void ShowTipText(const std::string& text, float delay) override;
    void HideMessageLabel();
    void ShowAchNotification(const std::string& text, int val);  // `val` blink steps of 0.25 s
    void ShowMessage(const std::string& text);
    void ShowMateAttackText();
    void CallLabelAgain(bool show);

    // help label
    void ShowTaskNotification(const std::string& text, int val);
    void ShowTaskText(const std::string& text);
    void CallHelpLabelAgain(bool show);
    // The call button: asks the family for help and says what came of it.
    void AskForHelp();
    // The family call's answer: nothing for no enemy or a dead horse, else the help label
    // says what came of it (steps after the call itself).
    void AnswerHelpCall(Constants::HelpState result);
    void RemoveHelpLabel();

    // alerts
    void ShowFamilyAlert();
    void ShowBossAlert();
    void ShowSuperBossAlert();
    void ShowEnemyClanAlert();
    void ShowGameWon();
    void ShowGameWonAlert() override;  // ShowGameWon after 1 s
    // low-level warning: six flashes, 0.5 s on and 0.5 s off
    void SliderLessThan20(const std::string& text);
    void ShowLowEnergyLabel();
    void HideLowEnergyLabel();
    // The start-of-run hint: the mini-map hint in the first six runs, the family hint in the
    // next three, then the goal (nothing once every goal is met).
    void ShowStartingHint();

    // --- announcer sounds ---
    void PlayHomeCompleteSound() override;
    void PlayAllBossesDefeatSound() override;

    static engine::Ref<GameController> sharedInstance;  // empty when no gameplay scene runs

    // --- set by the scene ---
    MateDelegate MateKilled;  // the attacked family member subscribes; raised when the save timer runs out
    engine::Ref<OrvPlayer> player;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<EnemyGenerator> enemyGenerator;     // places the wild creatures; may be unset
    engine::Ref<DependentUnlocker> dependentUnlocker;  // opens clans and super bosses; may be unset
    engine::Ref<EffectsHandler> effectsHandler;     // weather and the powers' effects
    engine::Ref<BonfireController> bonfireController;  // the home base; may be unset
    float mateAttackIntervalInSeconds = 240.0f;  // game seconds between chances of a mate attack, once spawning runs
    float mateAttackTimeInSeconds = 90.0f;       // game seconds the horse has to kill a mate attacker
    engine::Ref<UIController> uiController;
    engine::Ref<GameNotices> notices;               // on this object: the labels' notices
    engine::Ref<engine::GameObject> joystick;       // carries the VirtualJoystick; hidden until loaded
    engine::Ref<engine::GameObject> terrain;        // activated at start
    engine::Ref<engine::Light> shadowsLight;        // shadow mode follows the quality
    engine::Ref<engine::GameObject> miniMap;        // shown when loaded, hidden in the skin editor
    engine::Ref<engine::GameObject> fullMiniMap;    // the full-screen map
    engine::Ref<engine::Transform> menuUITransform; // the in-game menu panel
    engine::Ref<engine::ui::RectTransform> restartButtonRectTransform;
    engine::Ref<engine::ui::RectTransform> moreGamesButtonRectTransform;
    engine::Ref<engine::GameObject> defaultUI;  // the normal heads-up layer
    engine::Ref<engine::GameObject> editUI;     // the skin editor; optional
    engine::Ref<engine::GameObject> menuUI;     // the in-game menu
    engine::Ref<engine::GameObject> gameUI;     // the gameplay controls
    std::vector<engine::Ref<Task>> tasks;       // the story's whole tasks by number (a set: its holder)

    // --- run-time ---
    bool isUsingControls = false;  // the joystick is held
    bool canAttackMate = false;    // a newly spawned enemy may go for a family member
    bool isShowingMap = false;     // the full-screen map is open
    int collectedCurrency = 0;     // AP earned in this run
    int killsThisRun = 0;          // creatures whose reward was reported in this run
    int prevLevel = 0;             // the level when last shown
    Constants::GameState state = Constants::GameState::kGameStateNotStarted;
    Constants::ExtraType adventuresExtra = Constants::ExtraType::kExtraNone;  // always none
    Constants::EnemyType adventuresEnemyParent = Constants::EnemyType::kEnemyNone;  // always none
    int extraCount = 0;  // always 0

private:
    engine::Sequence LoadingSequence();
    engine::Sequence OpeningMessageSequence();
    engine::Sequence CameraSequence();
    packages::VirtualJoystick* Joystick() const;
    void SubscribeJoystick();
    void UnsubscribeJoystick();
    void SetTimeScale(float scale);
    // Play goes on: the state becomes started, or ended again once the run is over, so closing
    // the menu over the game-over panel never brings a dead horse back.
    void ResumeRun();

    engine::Ref<packages::VirtualJoystick> subscribedJoystick_;  // whose notifications reach us
    bool runEnded_ = false;  // set by the end of the run; the scene's reload starts a new one
};

}  // namespace velmora
