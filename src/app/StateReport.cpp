/*
 * Describes the running game as one line of JSON, drawn from the live objects of the scene and
 * from the stored records behind Controller. StateReport builds the outer object, and the helpers
 * above it each make a part of it. What is reached through the shared GameController comes out
 * null when there is none. Except for `home`, every top-level key is set in each report, so a
 * reader can count on it. nlohmann::json sorts the keys of an object, so they appear
 * alphabetically and not in the order they are set, and it escapes line breaks inside strings,
 * which keeps the report to one line.
 */
#include "app/StateReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "data/Constants.h"
#include "audio/EffectsHandler.h"
#include "data/Controller.h"
#include "data/OrvPlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/window/FrameCounter.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyClanBoss.h"
#include "enemies/EnemyGenerator.h"
#include "family/BonfireController.h"
#include "family/FamilyMember.h"
#include "family/Log.h"
#include "enemies/Book.h"
#include "enemies/CaveArea.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyGenerator.h"
#include "enemies/WakeOnTouch.h"
#include "enemies/WiseObject.h"
#include "gameplay/GameController.h"
#include "menu/FamilyPanel.h"
#include "menu/Menu.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/Task.h"
#include "packages/skyclock/SkyClock.h"
#include "player/OrvPlayer.h"
#include "player/OrvSlider.h"
#include "services/AdOverlay.h"
#include "services/AdsManager.h"
#include "services/AlertDialog.h"
#include "services/OrvAlertView.h"
#include "services/RateNativeDialog.h"
#include "services/RemoteConfigManager.h"
#include "ui/UIController.h"
#include "ui/widgets/Popup.h"
#include "world/models/HorseSkins.h"
#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

using nlohmann::json;

// Numbers to a thousandth: enough to read, and no 1.9999999999999978 from summed steps. Adding
// 0.0 turns a negative zero (a tiny negative value rounded) into 0.0, so a line never says -0.0.
double Round(double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; }

// A bar's value (an OrvSlider or an interface Slider), null when there is none.
template <class Slider>
json Bar(const engine::Ref<Slider>& bar) {
    // An empty reference gives null, so a reader can tell a missing bar from one that stands at 0.
    return bar ? json(Round(bar->value())) : json(nullptr);
}

// A label's text while a player can see it, else null.
json Shown(const engine::Ref<engine::ui::Text>& label) {
    // The reference is tested before it is followed, so the order counts. A label with no text is
    // treated as not shown, which means the result is never an empty string.
    if (!label || !label->gameObject().activeInHierarchy() || !label->enabled() || label->text.empty())
        return nullptr;
    return label->text;
}

// False for an empty reference too, and for a panel that is hidden only because a parent of it is.
bool Open(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// Rain, the clock's hour and whether it is day; null outside the gameplay scene.
json Weather(engine::Engine& engine, const GameController* game) {
    const packages::SkyClock* sky = engine.FindObjectOfType<packages::SkyClock>();
    const EffectsHandler* effects = game ? game->effectsHandler.Get() : nullptr;
    // Null only when both sources are missing. With one of them present, the fields of the other
    // are null inside the object: a clock without an effects handler gives a null `raining` beside
    // a real hour.
    if (!sky && !effects) return nullptr;
    json w;
    w["raining"] = effects ? json(effects->IsRaining()) : json(nullptr);
    w["hour"] = sky ? json(Round(sky->hour())) : json(nullptr);
    w["day"] = sky ? json(sky->IsDay()) : json(nullptr);
    return w;
}

// Every creature in the world (active, placed or dead but not yet removed), in creation order.
json Creatures(engine::Engine& engine, const OrvPlayer* horse) {
    json list = json::array();
    for (const Enemy* enemy : engine.FindObjectsOfType<Enemy>()) {
        // Creatures in the free state are left out, so the list can be shorter than the number of
        // Enemy objects found.
        if (enemy->State() == Constants::EnemyState::kEnemyFree) continue;
        const glm::vec3 p = enemy->transform().position();
        json c;
        c["kind"] = std::string(Constants::Name(enemy->Type()));
        c["state"] = std::string(Constants::Name(enemy->State()));
        // A braced list of numbers becomes a JSON array. nlohmann::json makes an object of such a
        // list only when each element is itself a pair that starts with a string, as in the tables
        // of names and values further down.
        c["position"] = {Round(p.x), Round(p.y), Round(p.z)};
        c["health"] = enemy->health;
        // The straight line in three dimensions, height included: from (0, 0, 0) to (3, 0, 4) it
        // is 5.
        c["distance"] = horse ? json(Round(glm::distance(p, horse->transform().position()))) : json(nullptr);
        list.push_back(std::move(c));
    }
    return list;
}

// The services: the ad mediation (null until it exists) with the network that would serve
// each kind, the ad overlay while it shows, the remote settings, the counted launches and an
// open alert dialog with its buttons.
json Services(engine::Engine& engine) {
    json s;
    // The networks are asked for only once the manager's instance exists.
    s["ads"] = Orv::AdsManager::instance
                   ? json{{"interstitial", Orv::AdsManager::ReadyInterstitialNetwork()},
                          {"rewardedVideo", Orv::AdsManager::ReadyRewardedVideoNetwork()}}
                   : json(nullptr);
    const AdOverlay* overlay = engine.FindObjectOfType<AdOverlay>();
    // An overlay can still be found after it has closed, so finding it is not enough.
    s["adOverlay"] = overlay && !overlay->closed()
                         ? json{{"remaining", Round(overlay->remainingSeconds())}, {"closable", overlay->closable()}}
                         : json(nullptr);
    using R = RemoteConfigManager;
    // Indexed by lastOrigin, so the order here must follow its numbering: 1 reads as "cached". A
    // new origin needs an entry here and a wider range test below, since a number outside 0 to 2
    // is reported as null.
    static constexpr const char* kOrigins[] = {"default", "cached", "remote"};
    // Each entry ties a setting's key to the field that holds its value. Nothing but this table
    // links the two, so a new setting appears in the report only once it is added here.
    json values = {{"AdColony_Android_AppId", R::AdColonyAppId},
                   {"AdColony_Android_Interstitial_Id", R::AdColonyInterstitialId},
                   {"AdColony_Android_RewardedVideo_Id", R::AdColonyRewardedVideoId},
                   {"NimbusAds_Android_AppId", R::NimbusAdsAppId},
                   {"NimbusAds_Android_Interstitial_Id", R::NimbusAdsInterstitialId},
                   {"NimbusAds_Android_RewardedVideo_Id", R::NimbusAdsRewardedVideoId},
                   {"Vungle_Android_AppId", R::VungleAppId},
                   {"Vungle_Android_Interstitial_Id", R::VungleInterstitialId},
                   {"Vungle_Android_RewardedVideo_Id", R::VungleRewardedVideoId},
                   {"Applovin_Android_AppId", R::ApplovinAppId},
                   {"NimbusAds_Interstitial_Priority", R::NimbusAdsInterstitialPriority},
                   {"Vungle_Interstitial_Priority", R::VungleInterstitialPriority},
                   {"Applovin_Interstitial_Priority", R::ApplovinInterstitialPriority},
                   {"AdColony_Interstitial_Priority", R::AdColonyInterstitialPriority},
                   {"NimbusAds_RewardedVideo_Priority", R::NimbusAdsRewardedVideoPriority},
                   {"Vungle_RewardedVideo_Priority", R::VungleRewardedVideoPriority},
                   {"Applovin_RewardedVideo_Priority", R::ApplovinRewardedVideoPriority},
                   {"AdColony_RewardedVideo_Priority", R::AdColonyRewardedVideoPriority},
                   {"NimbusAds_TestMode", R::IsNimbusAdsTestMode},
                   {"Privacy_Policy_URL", R::PrivacyPolicyURL}};
    s["remoteSettings"] = {{"origin", R::lastOrigin >= 0 && R::lastOrigin <= 2 ? json(kOrigins[R::lastOrigin]) : json(nullptr)},
                           {"values", std::move(values)}};
    s["launchCount"] = RateNativeDialog::GetAppLaunchCount();
    const OrvAlertView* view = OrvAlertView::existingInstance();
    const AlertDialog* dialog = view ? view->openDialog() : nullptr;
    json alert = nullptr;
    // `dialog` is got from `view`, so when it is not null `view` is not null either, and openTag()
    // below needs no test of its own. A closed dialog leaves `alert` null.
    if (dialog && !dialog->closed()) {
        json buttons = json::array();
        for (const AlertDialog::Button& b : dialog->buttons())
            buttons.push_back(json{{"name", b.objectName}, {"text", b.title}, {"code", b.code}});
        alert = {{"tag", view->openTag()}, {"title", dialog->title()}, {"message", dialog->message()},
                 {"buttons", std::move(buttons)}};
    }
    s["alert"] = std::move(alert);
    return s;
}

// Gives the four stats of the menu one shape, so a reader can treat them alike.
json Stat(int value, int points, int price) { return json{{"value", value}, {"points", points}, {"price", price}}; }

// One egg: laid, hatched, and the seconds left on its clock (the family panel's while it counts,
// else from the stored hatch time; null for an egg not laid or hatched).
json Egg(int egg, const FamilyPanel* panel) {
    // A lay time of 0 stands for an egg that has not been laid.
    const bool laid = Controller::GetEggLayTime(egg) != 0;
    const bool hatched = Controller::GetEggHatched(egg);
    json left = nullptr;
    if (laid && !hatched) {
        if (panel && panel->canUpdate) {
            // Eggs 1 and 2 are in the first array and 3 and 4 in the second, and (egg - 1) % 2 is
            // the place within it: egg 3 is at 0 and egg 4 at 1. `egg` must therefore be 1 to 4.
            const auto& times = egg <= 2 ? panel->family1EggsTime : panel->family2EggsTime;
            left = Round(times[static_cast<std::size_t>((egg - 1) % 2)]);
        } else {
            // Hatch time less the present: 1000 stored and 940 now leave 60. The cast makes the
            // subtraction at least 64 bits wide.
            left = static_cast<std::int64_t>(Controller::GetEggHatchTime(egg)) - Controller::GetCurrentTime();
        }
    }
    return json{{"egg", egg}, {"laid", laid}, {"hatched", hatched}, {"secondsLeft", left}};
}

// The menu scene: the panel on screen, its AP label, the popup's message, the stats with their
// upgrade points and next prices, the four eggs and the chosen skin.
json Home(engine::Engine& engine, const Menu& menu) {
    json h;
    h["panel"] = menu.PanelOnScreen();
    // Taken whether or not the label can be seen, unlike the labels that go through Shown.
    h["apLabel"] = menu.adventurePointsText ? json(menu.adventurePointsText->text) : json(nullptr);
    const Popup* popup = menu.popup.Get();
    // The message counts only while the popup is active, so a text that its label still holds at
    // other times is not reported.
    h["popup"] = popup && popup->IsPopupActive() && popup->messageLabel ? json(popup->messageLabel->text)
                                                                         : json(nullptr);
    h["stats"] = {
        {"strength", Stat(Controller::GetStrength(), Controller::GetStrengthPoints(),
                          Controller::GetStrengthUpgradePrice())},
        {"attack", Stat(Controller::GetAttack(), Controller::GetAttackPoints(), Controller::GetAttackUpgradePrice())},
        {"magic", Stat(Controller::GetMagic(), Controller::GetMagicPoints(), Controller::GetMagicUpgradePrice())},
        {"speed", Stat(Controller::GetSpeed(), Controller::GetSpeedPoints(), Controller::GetSpeedUpgradePrice())},
    };
    // May be null, in which case Egg works from the stored hatch times.
    const FamilyPanel* family = engine.FindObjectOfType<FamilyPanel>();
    json eggs = json::array();
    for (int egg = 1; egg <= 4; ++egg) eggs.push_back(Egg(egg, family));
    h["eggs"] = std::move(eggs);
    const int skin = Controller::GetAvatarMatIndex();
    const auto& schemes = HorseSkins::Schemes();
    // An index outside the table is still reported, with a null name, so that an odd stored value
    // can be seen. The range test keeps the lookup inside the table, and the cast of the size lets
    // the two be compared as signed numbers.
    h["skin"] = {{"index", skin},
                 {"name", skin >= 0 && skin < static_cast<int>(schemes.size()) ? json(schemes[static_cast<std::size_t>(skin)].name)
                                                                                : json(nullptr)}};
    return h;
}

// The horse's family in member order: found and lost as stored, what each is doing, where it is.
json Family(const OrvPlayer* horse) {
    // Null means there is no horse; a horse without family members gives an empty list.
    if (!horse) return nullptr;
    json list = json::array();
    for (const engine::Ref<FamilyMember>& ref : horse->familyMembers) {
        const FamilyMember* member = ref.Get();
        // A reference that leads to no object is passed over, so a place in this list need not
        // match the place in familyMembers. `number` is what tells the members apart.
        if (!member) continue;
        const glm::vec3 p = member->transform().position();
        // `found` and `lost` come from the stored records, looked up by family number, while
        // `state` and `position` come from the live object.
        list.push_back(json{{"number", member->familyNumber},
                            {"found", Controller::IsFamilyMemberUnlocked(member->familyNumber)},
                            {"lost", Controller::IsFamilyMemberKilled(member->familyNumber)},
                            {"state", std::string(Constants::Name(member->GetState()))},
                            {"position", {Round(p.x), Round(p.y), Round(p.z)}}});
    }
    return list;
}

json Position(const glm::vec3& p) { return {Round(p.x), Round(p.y), Round(p.z)}; }

// The world objects, hidden ones too, in creation order: books (picked), wise guides (shown
// now), caves (inner fog on) and props (woken).
void WorldObjects(engine::Engine& engine, json& s) {
    json books = json::array(), guides = json::array(), caves = json::array(), props = json::array();
    for (const auto& object : engine.objects()) {
        // An object marked as destroyed can still be in the engine's list, so it has to be
        // filtered out here.
        if (object->isDestroyed()) continue;
        // These are separate tests and not a chain, so an object with two of the components goes
        // into both lists.
        if (const Book* book = object->GetComponent<Book>())
            books.push_back({{"type", std::string(Constants::Name(book->type))}, {"picked", book->IsPicked()}});
        if (const WiseObject* guide = object->GetComponent<WiseObject>())
            guides.push_back({{"position", Position(guide->transform().position())}, {"shown", guide->IsShown()}});
        if (const CaveArea* cave = object->GetComponent<CaveArea>())
            caves.push_back({{"position", Position(cave->transform().position())}, {"fog", cave->IsFogOn()}});
        if (const WakeOnTouch* prop = object->GetComponent<WakeOnTouch>())
            props.push_back({{"position", Position(prop->transform().position())}, {"awake", prop->IsActivated()}});
    }
    s["books"] = std::move(books);
    s["guides"] = std::move(guides);
    s["caves"] = std::move(caves);
    s["props"] = std::move(props);
}

json Place(const glm::vec3& p) { return {Round(p.x), Round(p.y), Round(p.z)}; }

// One story group: shown is its object active (hidden groups are beaten or not yet opened).
json Group(json kind, bool beaten, const engine::GameObject* group, const engine::GameObject& creature) {
    // Where there is a group object, it stands for the creature in both `shown` and `position`;
    // without one, the object that carries the boss component is used.
    const engine::GameObject& at = group ? *group : creature;
    return json{{"kind", std::move(kind)},
                {"beaten", beaten},
                {"shown", at.activeInHierarchy()},
                {"position", Place(at.transform().position())}};
}

// The bosses, super bosses and clans of the story, in creation order, shown or not.
void StoryGroups(engine::Engine& engine, json& s) {
    json bosses = json::array(), superBosses = json::array(), clans = json::array();
    for (const auto& object : engine.objects()) {
        // Because of the else further down, an object that has both components counts as a boss
        // and not as a clan as well.
        if (const EnemyBoss* boss = object->GetComponent<EnemyBoss>()) {
            // Both kinds of boss share one component, and its category alone picks the list.
            const bool super = boss->bossCategory == Constants::BossCategory::kBossSuper;
            (super ? superBosses : bosses)
                .push_back(Group(std::string(Constants::Name(boss->bossType)), boss->IsBeaten(),
                                 boss->myCompleteGroup.Get(), *object));
        } else if (const EnemyClanBoss* clan = object->GetComponent<EnemyClanBoss>()) {
            // A clan's `kind` is its clan number, where a boss's is the name of its type.
            clans.push_back(Group(clan->enemyClanNumber, clan->IsBeaten(), clan->myCompleteGroup.Get(), *object));
        }
    }
    s["bosses"] = std::move(bosses);
    s["superBosses"] = std::move(superBosses);
    s["clans"] = std::move(clans);
    // Read from the stored preferences, so it does not depend on the objects walked through above.
    s["won"] = OrvPlayerPrefs::GetInt(Controller::gameWonKey) != 0;
}

const char* KindName(TaskSite::Kind kind) {
    // There is no default, so a compiler that checks switches over enums can warn about a kind
    // added without a name. The return after it covers a value outside the enum.
    switch (kind) {
        case TaskSite::Kind::kChest: return "chest";
        case TaskSite::Kind::kPlace: return "place";
        case TaskSite::Kind::kMarkers: return "markers";
    }
    return "";
}

// The story's tasks by number: done in the records, shown in the world, and for a set how
// many of its markers are done.
json Tasks(const GameController& game, const StoryLayout& story) {
    json list = json::array();
    for (const engine::Ref<Task>& ref : game.tasks) {
        const Task* task = ref.Get();
        if (!task) continue;
        // Null when the story has no site for this number. `kind` and `position` are then null,
        // while `done` and `shown` still come from the record and the object.
        const TaskSite* site = story.Task(task->taskNumber);
        json t;
        t["number"] = task->taskNumber;
        t["kind"] = site ? json(KindName(site->kind)) : json(nullptr);
        t["done"] = Controller::IsTaskCompleted(task->taskNumber);
        t["shown"] = task->gameObject().activeInHierarchy();
        // Only a set of markers gets `markersDone` and `markers`; for the other kinds these two
        // keys are absent and not null.
        if (site && site->kind == TaskSite::Kind::kMarkers) {
            int done = 0;
            // The records number markers from 1, not 0. With 5 markers of which the first and
            // third are done, each true adds 1 and `done` ends at 2.
            for (int m = 1; m <= static_cast<int>(site->markers.size()); ++m)
                done += Controller::IsMiniTaskCompleted(task->taskNumber, m);
            t["markersDone"] = done;
            t["markers"] = site->markers.size();
        }
        // The first marker gives the position of the whole site, whatever its kind, so a site must
        // hold at least one: front() on an empty vector is undefined.
        const glm::vec2 at = site ? site->markers.front().xz : glm::vec2(0.0f);
        // Just the two ground coordinates, x and z, without the height that the other positions in
        // the report carry.
        t["position"] = site ? json{Round(at.x), Round(at.y)} : json(nullptr);
        list.push_back(std::move(t));
    }
    return list;
}

// The home base: logs touched as stored (of 20), fence pieces standing and bonfires lit.
json HomeBase(const GameController* game) {
    const BonfireController* base = game ? game->bonfireController.Get() : nullptr;
    if (!base) return nullptr;
    int touched = 0;
    // Each round counts one log of the horse's own, whose mate number is -1, and one for each of
    // four mates. That is 5 a round, and 20 over the four rounds.
    for (int k = 1; k <= 4; ++k) {
        touched += Controller::IsLogTouched(Constants::LogOwner::kOwnerPlayer, k, -1) ? 1 : 0;
        for (int n = 1; n <= 4; ++n) touched += Controller::IsLogTouched(Constants::LogOwner::kOwnerPlayerMate, k, n) ? 1 : 0;
    }
    // The horse's own logs, where they lie: a script (or a lost player) can find them.
    json logs = json::array();
    for (const engine::Ref<Log>& ref : base->playerLogs) {
        const Log* log = ref.Get();
        if (!log) continue;
        const glm::vec3 p = log->transform().position();
        // The record is looked up with the log's own owner and mate number, so this list does not
        // rest on the fixed numbers used in the count above.
        logs.push_back(json{{"number", log->logNumber},
                            {"touched", Controller::IsLogTouched(log->owner, log->logNumber, log->mateNumber)},
                            {"position", {Round(p.x), Round(p.y), Round(p.z)}}});
    }
    return json{{"logsTouched", touched}, {"fencesUp", base->FencesUp()}, {"bonfiresLit", base->BonfiresLit()},
                {"playerLogs", std::move(logs)}};
}

// How many of each thing the story in play holds.
json LayoutSummary(const StoryLayout& story) {
    // These are totals of what the layout defines and say nothing of progress; what is beaten or
    // done is in the story groups and the tasks.
    return {{"version", story.version},         {"family", story.family.size()}, {"bosses", story.bosses.size()},
            {"superBosses", story.superBosses.size()}, {"clans", story.clans.size()}, {"tasks", story.tasks.size()},
            {"books", story.books.size()},      {"guides", story.guides.size()}, {"tips", story.tips.size()},
            {"casters", story.casters.size()},  {"props", story.props.size()},   {"fires", story.fires.size()}};
}

// The quality level drawn now and, while the frame counter is shown, its last figures.
json Quality(engine::Engine& engine) {
    json q;
    q["level"] = std::string(Constants::Name(Controller::GetQuality()));
    const engine::FrameCounter* counter = engine.GetSystem<engine::FrameCounter>();
    // A missing counter and a hidden one are treated alike. The level is set before this point, so
    // the early return still carries it.
    if (!counter || !counter->shown) {
        q["counter"] = nullptr;
        return q;
    }
    const engine::FrameSample& f = counter->figures();
    q["counter"] = {{"fps", Round(counter->fps())},     {"frameMs", Round(f.frameMs)},
                    {"oursMs", Round(f.oursMs)},        {"driverMs", Round(f.driverMs)},
                    {"triangles", f.triangles},         {"drawCalls", f.drawCalls}};
    return q;
}

}  // namespace

std::string StateReport(engine::Engine& engine) {
    json s;
    s["scene"] = engine.scenes().activeSceneName();
    s["time"] = Round(engine.time().realtimeSinceStartup);

    // Null when there is no game to report on, so each value taken from it below is guarded by a
    // test of this pointer.
    const GameController* game = GameController::SharedController();
    s["gameState"] = game ? json(std::string(Constants::Name(game->state))) : json(nullptr);
    s["ap"] = game ? json(game->collectedCurrency) : json(nullptr);

    const OrvPlayer* horse = game ? game->player.Get() : nullptr;
    s["playerState"] = horse ? json(std::string(Constants::Name(horse->State()))) : json(nullptr);
    if (horse) {
        const glm::vec3 p = horse->transform().position();
        s["position"] = {Round(p.x), Round(p.y), Round(p.z)};
        s["onWater"] = horse->isOnWater;
        s["flying"] = horse->isHighFlying;
        s["drinking"] = horse->isDrinking;
        s["attacking"] = horse->State() == Constants::PlayerState::kPlayerAttacking;
        s["invincible"] = horse->IsInvincible();
    } else {
        // The chain sets all six keys to null, the same six that the branch above fills, so both
        // kinds of report have them.
        s["position"] = s["onWater"] = s["flying"] = s["drinking"] = s["attacking"] = s["invincible"] = nullptr;
    }
    s["kills"] = game ? json(game->killsThisRun) : json(nullptr);
    // Read through Controller and not from `game`, so these are filled in whether or not a game is
    // there.
    s["powers"] = {{"invincibility", Controller::GetInvincibilites()},
                   {"healing", Controller::GetHealings()},
                   {"fireball", Controller::GetFireballs()},
                   {"lightning", Controller::GetLightenings()}};

    const UIController* ui = game ? game->uiController.Get() : nullptr;
    // Null for either of two reasons: no UIController, or no slider set in it.
    s["energy"] = ui ? Bar(ui->healthSlider) : json(nullptr);
    s["water"] = ui ? Bar(ui->waterSlider) : json(nullptr);
    s["stamina"] = ui ? Bar(ui->gameMenuStaminaSlider) : json(nullptr);
    s["notice"] = ui ? Shown(ui->msgText) : json(nullptr);
    s["help"] = ui ? Shown(ui->helpText) : json(nullptr);

    s["weather"] = Weather(engine, game);
    s["creatures"] = Creatures(engine, horse);
    const EnemyGenerator* spawner = game ? game->enemyGenerator.Get() : nullptr;
    s["spawner"] = spawner ? json{{"placed", spawner->totalEnemies}, {"free", spawner->FreeCount()}} : json(nullptr);
    WorldObjects(engine, s);

    s["family"] = Family(horse);
    s["homeBase"] = HomeBase(game);
    StoryGroups(engine, s);
    // Asked for only when there is a game, so a story that is not null means that `game` is not
    // null either, which the call to Tasks relies on. Holding the shared pointer keeps the layout
    // alive until the report is done.
    const std::shared_ptr<const StoryLayout> story = game ? GameplayScene::Story() : nullptr;
    s["layout"] = story ? LayoutSummary(*story) : json(nullptr);
    s["tasks"] = story ? Tasks(*game, *story) : json(nullptr);

    s["currency"] = Controller::GetCurrency();
    s["totalAp"] = Controller::GetTotalCurrency();
    s["level"] = Controller::GetLevel();
    s["quality"] = Quality(engine);

    // Every label a player can read right now, in draw order; the in-game menu's own when it
    // is open.
    const auto visible = engine::ui::Interface::Of(engine).VisibleTexts();
    // Labels without text are dropped, so an entry here has something to read.
    json texts = json::array();
    for (const auto& t : visible)
        if (!t.text.empty()) texts.push_back(json{{"name", t.objectName}, {"text", t.text}});
    s["texts"] = std::move(texts);

    const bool menuOpen = game && Open(game->menuUI);
    s["menuOpen"] = menuOpen;
    // Stays null while the menu is closed; an open menu with no readable label gives an empty
    // array instead.
    json menu = nullptr;
    if (menuOpen) {
        menu = json::array();
        const engine::Transform& root = game->menuUI->transform();
        for (const auto& t : visible) {
            // The visible texts are matched to widgets by name, and the widget's transform then
            // tells whether it sits under the menu's root. A name that finds no widget is passed
            // over.
            const engine::GameObject* o = engine::ui::Interface::Of(engine).FindWidget(t.objectName);
            if (o && !t.text.empty() && o->transform().IsChildOf(root)) menu.push_back(t.text);
        }
    }
    s["menu"] = std::move(menu);
    s["services"] = Services(engine);
    // Only in the menu scene, so the gameplay scene's lines stay as they were.
    if (const Menu* home = engine.FindObjectOfType<Menu>()) s["home"] = Home(engine, *home);
    // A label holding bad UTF-8 must not stop the report.
    return s.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace velmora
