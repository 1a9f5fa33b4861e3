/*
 * Turns button events into calls on the game controller, the UI controller, the player or the
 * camera, and holds almost no logic of its own. Targets are looked up at each click, and a missing
 * one makes the click do nothing. Buttons for attack, powers and pause also ask Playing() first;
 * menu, purchase and release events are passed on without that test. The store and share addresses
 * are put together here, per platform, and links go out through OpenLink.
 */
#include "ui/GameplayClickHandler.h"

#include "data/Controller.h"
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "player/OrvCamera.h"
#include "gameplay/GameController.h"
#include "player/OrvPlayer.h"
#include "services/AdsManager.h"
#include "services/ShareBunch.h"
#include "services/ShareController.h"
#include "ui/UIController.h"

namespace velmora {

using GameState = Constants::GameState;

namespace {

// May be null, so each user tests it. It is asked for anew at every call, and no pointer is kept
// from one click to the next.
GameController* GC() { return GameController::SharedController(); }

// Null when either the game controller or its UI reference is missing, so that callers need a
// single test.
UIController* UI() {
    GameController* gc = GC();
    return gc ? gc->uiController.Get() : nullptr;
}

OrvPlayer* Player() {
    GameController* gc = GC();
    return gc ? gc->player.Get() : nullptr;
}

// The game is running: the buttons that act on the world work only then.
bool Playing() {
    GameController* gc = GC();
    return gc && gc->CanInteract() && gc->HasGameStarted();
}

// Store hosts of the links (build settings).
constexpr std::string_view kAppStoreHost = "apps.apple.com";
constexpr std::string_view kAmazonHost = "www.amazon.com";
constexpr std::string_view kGooglePlayHost = "play.google.com";
constexpr float kModernStoreIosVersion = 7.0f;  // from here the App Store has its own app pages

// Joins the parts into a new string, because string_views cannot be added with +.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

// Links leave the game through the platform's opener; the store apps' own schemes
// (market://, amzn://, itms-apps://) belong to the phone builds' stores and are refused here.
void OpenLink(const std::string& url) {
    // An empty address is how GetRateURL says that the platform has no store page.
    if (url.empty()) {
        spdlog::info("No store page to open on this platform.");
        return;
    }
    if (url.rfind("https://", 0) != 0) {
        spdlog::warn("Not opening '{}': only https:// links leave the game.", url);
        return;
    }
    auto& platform = engine::Platform::Get();
    // The opener is optional: where the platform sets none, the click has no effect.
    if (platform.openUrl) platform.openUrl(url);
}

}  // namespace

void GameplayClickHandler::AttackClicked() {
    if (OrvPlayer* player = Player(); player && Playing()) player->Attack();
}

// Does not ask Playing(), so the view can be switched in a paused game too. Nothing happens
// without an object tagged MainCamera that carries an OrvCamera.
void GameplayClickHandler::CameraClicked() {
    engine::GameObject* camera = engine().FindWithTag("MainCamera");
    OrvCamera* follow = camera ? camera->GetComponent<OrvCamera>() : nullptr;
    if (follow) follow->SwitchCamera();
}

// Gives addresses in the store apps' own schemes. The switch has no default case, so a platform
// kind not listed ends at the empty string below.
std::string GameplayClickHandler::GetRateURL() {
    switch (engine::Platform::Get().kind) {
        case engine::PlatformKind::Android:
            return Controller::isAmazon ? Cat({"amzn://apps/android?p=", Controller::amazonPackageName})
                                        : Cat({"market://details?id=", Controller::googlePackageName});
        case engine::PlatformKind::IOS:
            // The version picks the address form: 7.0 and later get the short app page, 6.1 the
            // older review address.
            if (Controller::GetiOSVersion() >= kModernStoreIosVersion)
                return Cat({"itms-apps://", kAppStoreHost, "/app/id", Controller::appleId});
            return Cat({"itms-apps://", kAppStoreHost,
                        "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=",
                        Controller::appleId});
        case engine::PlatformKind::Desktop: break;
    }
    return {};
}

// Gives web addresses, unlike GetRateURL, since the result goes into a text and not to OpenLink.
// On the desktop it is empty, and ShareText is then the message alone.
std::string GameplayClickHandler::GetShareURL() {
    switch (engine::Platform::Get().kind) {
        case engine::PlatformKind::Android:
            return Controller::isAmazon
                       ? Cat({"http://", kAmazonHost, "/gp/mas/dl/android?", Controller::amazonPackageName})
                       : Cat({"https://", kGooglePlayHost, "/store/apps/details?id=", Controller::googlePackageName});
        case engine::PlatformKind::IOS: return Cat({"https://", kAppStoreHost, "/app/id", Controller::appleId});
        case engine::PlatformKind::Desktop: break;
    }
    return {};
}

// Joined without a separator, so any space before the address has to be at the end of shareMsg.
std::string GameplayClickHandler::ShareText() { return std::string(Controller::shareMsg) + GetShareURL(); }

// The rate address has a store scheme on Android and iOS and is empty on the desktop, so with the
// addresses built here OpenLink logs a line and opens nothing.
void GameplayClickHandler::GoToRate() { OpenLink(GetRateURL()); }

void GameplayClickHandler::LikeUsPressed() { OpenLink(std::string(Controller::facebookPageURL)); }

// Each phone platform has its own bridge, which may not exist yet; the click is then dropped. The
// desktop kind shares nothing.
void GameplayClickHandler::SharePressed() {
    switch (engine::Platform::Get().kind) {
        case engine::PlatformKind::Android:
            if (ShareBunch* bridge = ShareBunch::GetInstance()) bridge->ShareText(ShareText());
            break;
        case engine::PlatformKind::IOS:
            if (ShareController* bridge = ShareController::SharedController()) bridge->ShowView(ShareText());
            break;
        case engine::PlatformKind::Desktop: break;
    }
}

void GameplayClickHandler::PauseClicked() {
    // Also guarantees that GC() is not null in the next line.
    if (!Playing()) return;
    GC()->state = GameState::kGameStatePaused;
    // Stops scaled time. Whatever must go on during a pause has to use unscaled time, as
    // ShareNotice does.
    engine().time().timeScale = 0.0f;
}

void GameplayClickHandler::ResumeClicked() {
    GameController* gc = GC();
    // Accepts the click only in a started game that takes no interaction, the opposite of what
    // PauseClicked asks for, so a click during play changes nothing.
    if (!gc || gc->CanInteract() || !gc->HasGameStarted()) return;
    gc->PauseGame(false);
}

void GameplayClickHandler::MenuPressed() {
    if (GameController* gc = GC()) gc->MenuPressed();
}

void GameplayClickHandler::MenuClosePressed() {
    if (UIController* ui = UI()) ui->UpdateGameUI();
}

void GameplayClickHandler::HomeClicked() {
    if (GameController* gc = GC()) gc->HomePressed();
}

void GameplayClickHandler::RestartClicked() {
    GameController* gc = GC();
    if (!gc) return;
    gc->RestartPressed();
    Controller::UpdateRestartCount();
}

void GameplayClickHandler::AdventuresPlayClicked() {
    if (GameController* gc = GC()) gc->AdventuresPlayClicked();
}

void GameplayClickHandler::UpgradesClicked() {
    if (GameController* gc = GC()) gc->UpgradesPressed();
}

void GameplayClickHandler::CallClicked() {
    if (GameController* gc = GC()) gc->AskForHelp();
}

void GameplayClickHandler::EditPressed() {
    if (GameController* gc = GC()) gc->ShowEditScreen();
}

void GameplayClickHandler::EditBackPressed() {
    if (GameController* gc = GC()) gc->HideEditScreen();
}

void GameplayClickHandler::FlyPressed() {
    if (GameController* gc = GC()) gc->StartFly();
}

// Not tied to Playing(): a release that comes after the game was paused still ends the flight
// begun by FlyPressed.
void GameplayClickHandler::FlyReleased() {
    if (GameController* gc = GC()) gc->EndFly();
}

void GameplayClickHandler::DoubleRunPressed() {
    if (OrvPlayer* player = Player()) player->StartDoubleRun();
}

// Like FlyReleased, passed on in any game state, so that a double run does not outlast its button.
void GameplayClickHandler::DoubleRunReleased() {
    if (OrvPlayer* player = Player()) player->EndDoubleRun();
}

void GameplayClickHandler::DrinkButtonPressed() {
    if (UIController* ui = UI()) ui->DrinkButtonPressed();
}

void GameplayClickHandler::DrinkButtonReleased() {
    if (UIController* ui = UI()) ui->DrinkButtonReleased();
}

// This and the next three use a power in the world and need a running game. Their MenuPressed
// counterparts further down buy the same powers and do not.
void GameplayClickHandler::InvincibilityPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->InvincibilityPressed();
}

// The names differ across the call: healing is GreenFireBallPressed in the UI controller, while
// the fireball button goes to ShootFirePressed.
void GameplayClickHandler::HealingPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->GreenFireBallPressed();
}

void GameplayClickHandler::FireballPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->ShootFirePressed();
}

void GameplayClickHandler::LighteningPressed() {
    if (UIController* ui = UI(); ui && Playing()) ui->LighteningPressed();
}

// Upgrades and the purchases after them skip the Playing() test, so they also get through while
// the game is paused or not yet started.
void GameplayClickHandler::UpgradeStrength() {
    if (UIController* ui = UI()) ui->UpgradeStength();
}

void GameplayClickHandler::UpgradeAttack() {
    if (UIController* ui = UI()) ui->UpgradeAttack();
}

void GameplayClickHandler::UpgradeMagic() {
    if (UIController* ui = UI()) ui->UpgradeMagic();
}

void GameplayClickHandler::InvincibilityMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseInvicibility();
}

void GameplayClickHandler::HealingMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseHealing();
}

void GameplayClickHandler::FireballMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseFireball();
}

void GameplayClickHandler::LighteningMenuPressed() {
    if (UIController* ui = UI()) ui->PurchaseLightening();
}

void GameplayClickHandler::ShowRewardedVideo() {
    if (UIController* ui = UI()) ui->ShowRewardedVideo();
}

// The event brings no value along, so the UI controller has to look up the new level itself. The
// same holds for the effects below.
void GameplayClickHandler::MusicValueChanged() {
    if (UIController* ui = UI()) ui->MusicValueChanged();
}

void GameplayClickHandler::SFXValueChanged() {
    if (UIController* ui = UI()) ui->SFXValueChanged();
}

// Separate from the two change events, which lets a slider report many values and store them with
// one call.
void GameplayClickHandler::PersistSoundValues() {
    if (UIController* ui = UI()) ui->PersistSoundValues();
}

// Needs neither the game controller nor the UI controller, so it works wherever the button is
// shown.
void GameplayClickHandler::ShowMoreGames() { Orv::AdsManager::ShowInterstitial(true); }

}  // namespace velmora
