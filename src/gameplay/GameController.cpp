/*
 * Holds one play session together: it starts the run through timed sequences, keeps the game
 * state, and passes requests on to the horse, the spawner, the interface, the notices and the
 * sounds. The state gates control, since stick movement reaches the horse only while the game is
 * started. Pausing and the menu write over the state, so runEnded_ separately remembers a finished
 * run and ResumeRun restores the right one. Two timers handle attacks on family members: one
 * repeatedly sets canAttackMate, the other raises MateKilled unless it is stopped in time.
 * References are checked before use, so a scene may leave parts unset.
 */
#include "gameplay/GameController.h"

#include <spdlog/spdlog.h>

#include "services/Initializor.h"
#include "audio/SoundManager.h"
#include "data/Controller.h"
#include "data/SceneNames.h"
#include "engine/graphics/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/physics/Rigidbody.h"
#include "packages/joystick/VirtualJoystick.h"
#include "engine/graphics/Light.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "enemies/EnemyGenerator.h"
#include "gameplay/GameNotices.h"
#include "player/OrvCamera.h"
#include "player/OrvPlayer.h"
#include "ui/UIController.h"

namespace velmora {

namespace {

// Names of this component's scheduled calls (made once; each names the member it calls).
const engine::InvokeName kPauseGameAfterDelayCall{"PauseGameAfterDelay"};
const engine::InvokeName kCheckForMateAttackCall{"CheckForMateAttack"};
// This name is also the record of an attack in progress: IsMateUnderAttack only asks whether the
// call is still pending.
const engine::InvokeName kMateKilledCall{"MateKilled"};

}  // namespace

using GameState = Constants::GameState;
using PlayerState = Constants::PlayerState;

// Claimed by the first controller to wake and released only by that same one, so a second
// controller neither replaces it nor clears it.
engine::Ref<GameController> GameController::sharedInstance;

namespace {
constexpr float kGameOverButtonRaise = 113.0f;  // canvas units
}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void GameController::Awake() {
    if (!sharedInstance) {
        sharedInstance = engine::Ref<GameController>(this);
        ProgressAnnouncer::SetCurrent(this);
    }
}

void GameController::Start() {
    engine().UnloadUnusedAssets();
    Initializor::Initialize(engine());  // once per run: the remote settings, then the ad mediation
    Controller::Init();
    Controller::SetQuality(Controller::GetQuality());
    if (auto* edit = editUI.Get()) edit->SetActive(false);
    ChangeQuality(true);

    isUsingControls = false;
    extraCount = 0;
    collectedCurrency = 0;

    // Has to be set before the UpdateData call below, which compares against it; an old value of 0
    // would announce a level-up at the start of the run.
    prevLevel = Controller::GetLevel();
    if (auto* ui = uiController.Get()) ui->UpdateGameplayLevel();
    // Adds nothing and counts no kill; it is called to bring the shown currency and level up to
    // date.
    UpdateData(0, Constants::EnemyType::kEnemyNone, Constants::ExtraType::kExtraNone);

    // Stick movement is ignored in this state, so the horse cannot be driven until something
    // starts the run.
    state = GameState::kGameStateNotStarted;
    adventuresExtra = Constants::ExtraType::kExtraNone;
    Controller::UpdateGamePlayCount();
    if (auto* t = terrain.Get()) t->SetActive(true);

    SubscribeJoystick();
    StartSequence(LoadingSequence());
    // Half a second is shorter than LoadingSequence's first wait, so an open menu stops the clock
    // before the loading goes on.
    Invoke(kPauseGameAfterDelayCall, 0.5f, [this] { PauseGameAfterDelay(); });
}

void GameController::Update() {
    // The back key quits, unless it was a text field's (ending an edit).
    if (engine::Input::Of(engine()).GetKeyDown(engine::Key::Escape) &&
        !engine::ui::Interface::Of(engine()).keyboardCaptured())
        engine().RequestQuit();
    // The last frame before the game ends (the back key above, or the window closing): volumes
    // moved on the settings tab are stored then, as leaving the tab would have stored them.
    if (engine().quitRequested())
        if (auto* ui = uiController.Get()) ui->PersistSoundValues();
}

void GameController::OnDestroy() {
    // The scheduled calls and the stick's handlers hold `this` and must not outlive the object.
    CancelInvoke();
    UnsubscribeJoystick();
    if (sharedInstance.Get() == this) {
        sharedInstance.Reset();
        // The announcer is cleared only if it still points here, so one set by somebody else in
        // the meantime is kept.
        if (ProgressAnnouncer::Current() == this) ProgressAnnouncer::SetCurrent(nullptr);
    }
}

// --- start-up sequences -----------------------------------------------------------------------

engine::Sequence GameController::LoadingSequence() {
    // Off a phone the run starts 1 second after Start; on a phone OpeningMessageSequence adds its
    // own 4.5, which makes 5.5. The sequences started here run side by side, so the camera begins
    // to follow at 1.5 seconds either way.
    co_await engine::WaitForSeconds(1.0);
    if (auto* j = joystick.Get()) j->SetActive(true);
    if (engine::Platform::Get().IsPhone()) StartSequence(OpeningMessageSequence());
    else ResumeRun();
    if (auto* map = miniMap.Get()) map->SetActive(true);
    // The body may no longer tip over; its position is left as free as it was (a flight
    // already under way keeps its height lock).
    if (auto* horse = player.Get()) {
        if (auto* body = horse->gameObject().GetComponent<engine::Rigidbody>())
            body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezeRotation);
    }
    StartSequence(CameraSequence());
    if (auto* horse = player.Get()) horse->SetupStartingSound();
}

engine::Sequence GameController::CameraSequence() {
    co_await engine::WaitForSeconds(0.5);
    if (engine::Camera* camera = engine::Camera::Main(engine())) {
        if (auto* follow = camera->GetComponent<OrvCamera>()) follow->SetEnabled(true);
    }
}

engine::Sequence GameController::OpeningMessageSequence() {
    co_await engine::WaitForSeconds(4.5);
    // Resumes before the hint is shown, so the stick already works while the player reads it.
    ResumeRun();
    ShowStartingHint();
}

void GameController::ShowStartingHint() {
    if (auto* n = notices.Get()) n->ShowStartingHint();
}

// --- commands ---------------------------------------------------------------------------------

void GameController::SetTimeScale(float scale) { engine().time().timeScale = scale; }

void GameController::PauseGame(bool isPaused) {
    // Resuming goes through ResumeRun and not straight to started, so closing a pause after the
    // game is over does not give control back.
    if (isPaused) state = GameState::kGameStatePaused;
    else ResumeRun();
    SetTimeScale(isPaused ? 0.0f : 1.0f);
}

// PauseGame and MenuPressed overwrite the ended state with paused, so the state alone cannot tell
// whether the run is over; runEnded_ can.
void GameController::ResumeRun() { state = runEnded_ ? GameState::kGameStateEnded : GameState::kGameStateStarted; }

void GameController::PauseGameAfterDelay() {
    auto* menu = menuUITransform.Get();
    // Without a menu, or with it hidden, the run is left going; the pause is only for a scene that
    // opens on its menu.
    if (menu && menu->gameObject().activeSelf()) {
        state = GameState::kGameStatePaused;
        SetTimeScale(0.0f);
    }
}

void GameController::MenuPressed() {
    // The running sound is stopped explicitly, as stopping the clock does not by itself end a
    // sound that is playing.
    if (auto* horse = player.Get()) horse->StopRunningSound();
    if (auto* menu = menuUI.Get()) menu->SetActive(true);
    if (auto* game = gameUI.Get()) game->SetActive(false);
    state = GameState::kGameStatePaused;
    SetTimeScale(0.0f);
    if (isShowingMap) {
        if (auto* map = fullMiniMap.Get()) map->SetActive(true);
    }
}

void GameController::HomePressed() { LoadLevel(kMenuScene); }

void GameController::RestartPressed() { LoadLevel(engine().scenes().activeSceneName()); }

void GameController::UpgradesPressed() {
    // The flag is static, so it outlives this scene and can be read in the menu; it must be set
    // before the load is requested.
    Controller::shouldSwitchToUpgrades = true;
    HomePressed();
}

void GameController::LoadLevel(const std::string& levelName) {
    // The time scale outlives the scene: leaving from the paused menu would start the next
    // scene with its clock stopped, and a gameplay scene's loading would never get going.
    // A name with no scene loads nothing, and the clock stays as this scene has it.
    engine().UnloadUnusedAssets();
    if (engine().scenes().LoadScene(levelName)) SetTimeScale(1.0f);
}

void GameController::AdventuresPlayClicked() {
    // Play begins a run that is still waiting. In any other state, paused and ended included, it
    // loads the current scene again.
    if (state == GameState::kGameStateNotStarted) state = GameState::kGameStateStarted;
    else RestartPressed();
}

void GameController::StartFly() {
    if (auto* horse = player.Get()) horse->StartHighFly();
}

void GameController::EndFly() {
    if (auto* horse = player.Get()) horse->EndHighFly();
}

void GameController::ShowEditScreen() {
    if (auto* ui = defaultUI.Get()) ui->SetActive(false);
    if (auto* edit = editUI.Get()) edit->SetActive(true);
    if (auto* map = miniMap.Get()) map->SetActive(false);
}

void GameController::HideEditScreen() {
    if (auto* ui = defaultUI.Get()) ui->SetActive(true);
    if (auto* edit = editUI.Get()) edit->SetActive(false);
    if (auto* map = miniMap.Get()) map->SetActive(true);
    if (auto* horse = player.Get()) horse->UpdateMaterial();
}

void GameController::ChangeQuality(bool /*reScaleUI*/) {
    auto* light = shadowsLight.Get();
    if (!light) return;
    // Soft shadows need both the high quality setting and a platform other than Android; in all
    // other cases the light casts none. Without a light nothing is changed.
    const bool soft = Controller::GetQuality() == Constants::Quality::kQualityHigh &&
                      engine::Platform::Get().kind != engine::PlatformKind::Android;
    light->shadows = soft ? engine::LightShadows::Soft : engine::LightShadows::None;
}

void GameController::ResetJoystick() {
    if (auto* stick = Joystick()) stick->ResetFinger();
}

// --- joystick ---------------------------------------------------------------------------------

packages::VirtualJoystick* GameController::Joystick() const {
    auto* object = joystick.Get();
    return object ? object->GetComponentInChildren<packages::VirtualJoystick>(true) : nullptr;
}

void GameController::SubscribeJoystick() {
    auto* stick = Joystick();
    if (!stick) return;
    // Remembered so that UnsubscribeJoystick reaches the same stick even if `joystick` has been
    // set to another object by then.
    subscribedJoystick_ = stick;
    stick->onMoveStart.Subscribe([this](const packages::MovingJoystick& m) { On_JoystickMoveStart(m); }, this);
    stick->onMove.Subscribe([this](const packages::MovingJoystick& m) { On_JoystickMove(m); }, this);
    stick->onMoveEnd.Subscribe([this](const packages::MovingJoystick& m) { On_JoystickMoveEnd(m); }, this);
}

void GameController::UnsubscribeJoystick() {
    if (auto* stick = subscribedJoystick_.Get()) {
        // `this` is the owner given as the second argument to Subscribe, so the handlers can be
        // found again without keeping a subscription number for each.
        stick->onMoveStart.Unsubscribe(static_cast<const void*>(this));
        stick->onMove.Unsubscribe(static_cast<const void*>(this));
        stick->onMoveEnd.Unsubscribe(static_cast<const void*>(this));
    }
    subscribedJoystick_.Reset();
}

void GameController::On_JoystickMoveStart(const packages::MovingJoystick& move) {
    if (state != GameState::kGameStateStarted) return;
    // The horse is moved at once with the starting value and does not have to wait for the first
    // move event.
    Move(move.value, move.axis.y);
    isUsingControls = true;
}

void GameController::On_JoystickMove(const packages::MovingJoystick& move) {
    if (state != GameState::kGameStateStarted) return;
    Move(move.value, move.axis.y);
}

// Heard in every state: a stick let go while paused, in the menu or on the game-over panel
// must not leave the horse driven (and the camera held) once play goes on.
void GameController::On_JoystickMoveEnd(const packages::MovingJoystick& /*move*/) {
    if (auto* horse = player.Get()) horse->Move(glm::vec2(0.0f), PlayerState::kPlayerIdle);
    isUsingControls = false;
}

void GameController::Move(glm::vec2 movingVal, float yAxis) {
    auto* horse = player.Get();
    if (!horse) return;
    // Only the forward part of the stick decides the pace: 0.5 and above runs, 0.49 walks, and a
    // stick pushed fully sideways or pulled back walks too.
    horse->Move(movingVal, yAxis >= 0.5f ? PlayerState::kPlayerRunning : PlayerState::kPlayerWalking);
}

// --- forwarding -------------------------------------------------------------------------------

void GameController::CallEnemyGenerator() {
    auto* spawner = enemyGenerator.Get();
    if (!spawner) return;
    spawner->Init(adventuresExtra, extraCount, adventuresEnemyParent);
    // A second call restarts the repeating check instead of adding another beside it. The first
    // check comes after one whole interval, and without a spawner none is scheduled.
    CancelInvoke(kCheckForMateAttackCall);
    InvokeRepeating(kCheckForMateAttackCall, mateAttackIntervalInSeconds, mateAttackIntervalInSeconds,
                    [this] { CheckForMateAttack(); });
}

void GameController::PlayBackgroundSound(bool isDay) {
    if (auto* sound = soundManager.Get()) sound->PlayBackgroundSound(isDay);
}

int GameController::GetEnemyTypeNumber(Constants::EnemyType /*type*/) const { return 0; }

std::string GameController::GetEnemyTag(Constants::EnemyType /*type*/) const { return "Untagged"; }

void GameController::ReduceEnemies(Enemy& enemy) {
    if (auto* spawner = enemyGenerator.Get()) spawner->ReduceEnemies(enemy);
}

// --- scoring and results ----------------------------------------------------------------------

void GameController::UpdateData(int val, Constants::EnemyType type, Constants::ExtraType /*extra*/) {
    // This is the run's own total for display. The stored currency is paid separately, as
    // Log::Touch does just before it calls here.
    collectedCurrency += val;
    // Rewards that are not kills, such as a log, pass kEnemyNone and leave the count alone.
    if (type != Constants::EnemyType::kEnemyNone) ++killsThisRun;
    auto* ui = uiController.Get();
    if (ui) ui->UpdateGameplayCurrencyText(collectedCurrency);
    const int level = Controller::GetLevel();
    if (ui) ui->UpdateGameplayLevel();
    // A jump of several levels, say from 3 to 5, shows one notice, because prevLevel goes straight
    // to the new level.
    if (prevLevel < level) {
        prevLevel = level;
        if (auto* n = notices.Get()) n->ShowLevelUp();
    }
}

void GameController::SliderEmpty() {
    // The horse dies before the results are shown.
    if (auto* horse = player.Get()) horse->Die();
    ShowGameOverItems(-1);
}

void GameController::ShowGameOverItems(int /*stars*/) {
    // Both tests are needed: a pause after the end replaces the ended state, and runEnded_ still
    // stops a second pass, which would raise the buttons and play the sound again.
    if (state == GameState::kGameStateEnded || runEnded_) return;
    state = GameState::kGameStateEnded;
    runEnded_ = true;
    if (auto* spawner = enemyGenerator.Get()) spawner->StopGeneration();
    CancelInvoke(kCheckForMateAttackCall);
    // A pending save timer would otherwise still raise MateKilled after the game is over and have
    // a family member recorded as lost.
    StopSaveTimer();
    UpdateGameOverUI();
    if (auto* n = notices.Get()) n->StopLowLevelWarning();
    auto* ui = uiController.Get();
    if (ui) {
        ui->HideMessageText();
        ui->ShowGameOverItems();
    }
    if (auto* sound = soundManager.Get()) sound->PlayGameOverSound();
}

void GameController::UpdateGameOverUI() {
    for (auto* button : {restartButtonRectTransform.Get(), moreGamesButtonRectTransform.Get()})
        if (button) button->SetAnchoredPosition(button->anchoredPosition() + glm::vec2(0.0f, kGameOverButtonRaise));
}

void GameController::ApplyPlayerDamage(int damageValue) {
    auto* horse = player.Get();
    // Invincibility is tested here, so callers such as Fire need not check it. Without a horse the
    // damage still goes to the interface, which does the reducing.
    if (horse && horse->IsInvincible()) return;
    if (auto* ui = uiController.Get()) ui->ReduceHealth(damageValue);
}

void GameController::HealPlayer(float healVal) {
    if (auto* ui = uiController.Get()) ui->HealPlayerHealth(healVal);
}

void GameController::RefillEnergy() {
    if (auto* ui = uiController.Get()) ui->RefillHealth();
    if (auto* sound = soundManager.Get()) sound->PlayHealthRechargeSound();
}

void GameController::RefillEverything() {
    // Brings the recharge sound with it, so refilling everything plays it once.
    RefillEnergy();
    if (auto* ui = uiController.Get()) {
        ui->RefillWater();
        ui->RefillStamina();
    }
}

// Only sets a flag and starts no attack itself; that is left to whoever reads it.
void GameController::CheckForMateAttack() { canAttackMate = true; }

void GameController::StartSaveTimer() {
    // Cancelling first gives a new attack the full time and keeps two countdowns from running
    // together.
    CancelInvoke(kMateKilledCall);
    // When the time runs out, a family member that has subscribed is marked as lost by its
    // KillMate. StopSaveTimer must come before that to save it.
    Invoke(kMateKilledCall, mateAttackTimeInSeconds, [this] { MateKilled.Raise(); });
}

void GameController::StopSaveTimer() { CancelInvoke(kMateKilledCall); }

bool GameController::IsMateUnderAttack() const { return IsInvoking(kMateKilledCall); }

// --- notices (GameNotices does the work) -----------------------------------------------------

void GameController::ShowTipText(const std::string& text, float delay) {
    if (auto* n = notices.Get()) n->ShowTipText(text, delay);
}

void GameController::HideMessageLabel() {
    if (auto* n = notices.Get()) n->HideMessageLabel();
}

void GameController::ShowAchNotification(const std::string& text, int val) {
    if (auto* n = notices.Get()) n->ShowAchNotification(text, val);
}

void GameController::ShowMessage(const std::string& text) {
    if (auto* n = notices.Get()) n->ShowMessage(text);
}

void GameController::ShowMateAttackText() {
    if (auto* n = notices.Get()) n->ShowMateAttackText();
}

void GameController::CallLabelAgain(bool show) {
    if (auto* n = notices.Get()) n->CallLabelAgain(show);
}

void GameController::ShowTaskNotification(const std::string& text, int val) {
    if (auto* n = notices.Get()) n->ShowTaskNotification(text, val);
}

void GameController::ShowTaskText(const std::string& text) {
    if (auto* n = notices.Get()) n->ShowTaskText(text);
}

void GameController::CallHelpLabelAgain(bool show) {
    if (auto* n = notices.Get()) n->CallHelpLabelAgain(show);
}

void GameController::AskForHelp() {
    auto* horse = player.Get();
    // Without a horse the call counts as having no enemy, which AnswerHelpCall passes over in
    // silence.
    AnswerHelpCall(horse ? horse->CallFamilyMembers() : Constants::HelpState::kHelpNoEnemy);
}

void GameController::AnswerHelpCall(Constants::HelpState result) {
    auto* horse = player.Get();
    if (result == Constants::HelpState::kHelpNoEnemy) return;
    // The horse may have died by the time the answer arrives, and a dead horse is shown none.
    if (horse && horse->State() == PlayerState::kPlayerDead) return;
    if (auto* n = notices.Get()) n->ShowHelpAnswer(result);
}

void GameController::RemoveHelpLabel() {
    if (auto* n = notices.Get()) n->RemoveHelpLabel();
}

void GameController::ShowFamilyAlert() {
    // FamilyMember::Unlock asks for this on each find except the last, which gets a tip text in
    // its place.
    if (auto* n = notices.Get()) n->ShowFamilyAlert();
}

void GameController::ShowBossAlert() {
    if (auto* n = notices.Get()) n->ShowBossAlert();
}

void GameController::ShowSuperBossAlert() {
    if (auto* n = notices.Get()) n->ShowSuperBossAlert();
}

void GameController::ShowEnemyClanAlert() {
    if (auto* n = notices.Get()) n->ShowEnemyClanAlert();
}

void GameController::ShowGameWon() {
    if (auto* n = notices.Get()) n->ShowGameWon();
}

void GameController::ShowGameWonAlert() {
    if (auto* n = notices.Get()) n->ShowGameWonAlert();
}

void GameController::SliderLessThan20(const std::string& text) {
    if (auto* n = notices.Get()) n->SliderLessThan20(text);
}

void GameController::ShowLowEnergyLabel() {
    if (auto* n = notices.Get()) n->ShowLowEnergyLabel();
}

void GameController::HideLowEnergyLabel() {
    if (auto* n = notices.Get()) n->HideLowEnergyLabel();
}

// --- announcer sounds -------------------------------------------------------------------------

void GameController::PlayHomeCompleteSound() {
    // Without a sound manager the announcement is silent and the caller is not told.
    if (auto* sound = soundManager.Get()) sound->PlayHomeCompleteSound();
}

void GameController::PlayAllBossesDefeatSound() {
    if (auto* sound = soundManager.Get()) sound->PlayAllBossesDefeatSound();
}

}  // namespace velmora
