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
#include "enemies/Enemy.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyClanBoss.h"
#include "enemies/EnemyGenerator.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/Task.h"
#include "packages/skyclock/SkyClock.h"
#include "player/OrvPlayer.h"
#include "player/OrvSlider.h"
#include "ui/UIController.h"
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
    return bar ? json(Round(bar->value())) : json(nullptr);
}

// A label's text while a player can see it, else null.
json Shown(const engine::Ref<engine::ui::Text>& label) {
    if (!label || !label->gameObject().activeInHierarchy() || !label->enabled() || label->text.empty())
        return nullptr;
    return label->text;
}

bool Open(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// Rain, the clock's hour and whether it is day; null outside the gameplay scene.
json Weather(engine::Engine& engine, const GameController* game) {
    const packages::SkyClock* sky = engine.FindObjectOfType<packages::SkyClock>();
    const EffectsHandler* effects = game ? game->effectsHandler.Get() : nullptr;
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
        if (enemy->State() == Constants::EnemyState::kEnemyFree) continue;
        const glm::vec3 p = enemy->transform().position();
        json c;
        c["kind"] = std::string(Constants::Name(enemy->Type()));
        c["state"] = std::string(Constants::Name(enemy->State()));
        c["position"] = {Round(p.x), Round(p.y), Round(p.z)};
        c["health"] = enemy->health;
        c["distance"] = horse ? json(Round(glm::distance(p, horse->transform().position()))) : json(nullptr);
        list.push_back(std::move(c));
    }
    return list;
}

json Place(const glm::vec3& p) { return {Round(p.x), Round(p.y), Round(p.z)}; }

// One story group: shown is its object active (hidden groups are beaten or not yet opened).
json Group(json kind, bool beaten, const engine::GameObject* group, const engine::GameObject& creature) {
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
        if (const EnemyBoss* boss = object->GetComponent<EnemyBoss>()) {
            const bool super = boss->bossCategory == Constants::BossCategory::kBossSuper;
            (super ? superBosses : bosses)
                .push_back(Group(std::string(Constants::Name(boss->bossType)), boss->IsBeaten(),
                                 boss->myCompleteGroup.Get(), *object));
        } else if (const EnemyClanBoss* clan = object->GetComponent<EnemyClanBoss>()) {
            clans.push_back(Group(clan->enemyClanNumber, clan->IsBeaten(), clan->myCompleteGroup.Get(), *object));
        }
    }
    s["bosses"] = std::move(bosses);
    s["superBosses"] = std::move(superBosses);
    s["clans"] = std::move(clans);
    s["won"] = OrvPlayerPrefs::GetInt(Controller::gameWonKey) != 0;
}

const char* KindName(TaskSite::Kind kind) {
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
        const TaskSite* site = story.Task(task->taskNumber);
        json t;
        t["number"] = task->taskNumber;
        t["kind"] = site ? json(KindName(site->kind)) : json(nullptr);
        t["done"] = Controller::IsTaskCompleted(task->taskNumber);
        t["shown"] = task->gameObject().activeInHierarchy();
        if (site && site->kind == TaskSite::Kind::kMarkers) {
            int done = 0;
            for (int m = 1; m <= static_cast<int>(site->markers.size()); ++m)
                done += Controller::IsMiniTaskCompleted(task->taskNumber, m);
            t["markersDone"] = done;
            t["markers"] = site->markers.size();
        }
        const glm::vec2 at = site ? site->markers.front().xz : glm::vec2(0.0f);
        t["position"] = site ? json{Round(at.x), Round(at.y)} : json(nullptr);
        list.push_back(std::move(t));
    }
    return list;
}

// How many of each thing the story in play holds.
json LayoutSummary(const StoryLayout& story) {
    return {{"version", story.version},         {"family", story.family.size()}, {"bosses", story.bosses.size()},
            {"superBosses", story.superBosses.size()}, {"clans", story.clans.size()}, {"tasks", story.tasks.size()},
            {"books", story.books.size()},      {"guides", story.guides.size()}, {"tips", story.tips.size()},
            {"casters", story.casters.size()},  {"props", story.props.size()},   {"fires", story.fires.size()}};
}

}  // namespace

std::string StateReport(engine::Engine& engine) {
    json s;
    s["scene"] = engine.scenes().activeSceneName();
    s["time"] = Round(engine.time().realtimeSinceStartup);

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
        s["position"] = s["onWater"] = s["flying"] = s["drinking"] = s["attacking"] = s["invincible"] = nullptr;
    }
    s["kills"] = game ? json(game->killsThisRun) : json(nullptr);
    s["powers"] = {{"invincibility", Controller::GetInvincibilites()},
                   {"healing", Controller::GetHealings()},
                   {"fireball", Controller::GetFireballs()},
                   {"lightning", Controller::GetLightenings()}};

    const UIController* ui = game ? game->uiController.Get() : nullptr;
    s["energy"] = ui ? Bar(ui->healthSlider) : json(nullptr);
    s["water"] = ui ? Bar(ui->waterSlider) : json(nullptr);
    s["stamina"] = ui ? Bar(ui->gameMenuStaminaSlider) : json(nullptr);
    s["notice"] = ui ? Shown(ui->msgText) : json(nullptr);
    s["help"] = ui ? Shown(ui->helpText) : json(nullptr);

    s["weather"] = Weather(engine, game);
    s["creatures"] = Creatures(engine, horse);
    const EnemyGenerator* spawner = game ? game->enemyGenerator.Get() : nullptr;
    s["spawner"] = spawner ? json{{"placed", spawner->totalEnemies}, {"free", spawner->FreeCount()}} : json(nullptr);

    StoryGroups(engine, s);
    const std::shared_ptr<const StoryLayout> story = game ? GameplayScene::Story() : nullptr;
    s["layout"] = story ? LayoutSummary(*story) : json(nullptr);
    s["tasks"] = story ? Tasks(*game, *story) : json(nullptr);

    s["currency"] = Controller::GetCurrency();
    s["totalAp"] = Controller::GetTotalCurrency();
    s["level"] = Controller::GetLevel();

    // Every label a player can read right now, in draw order; the in-game menu's own when it
    // is open.
    const auto visible = engine::ui::Interface::Of(engine).VisibleTexts();
    json texts = json::array();
    for (const auto& t : visible)
        if (!t.text.empty()) texts.push_back(json{{"name", t.objectName}, {"text", t.text}});
    s["texts"] = std::move(texts);

    const bool menuOpen = game && Open(game->menuUI);
    s["menuOpen"] = menuOpen;
    json menu = nullptr;
    if (menuOpen) {
        menu = json::array();
        const engine::Transform& root = game->menuUI->transform();
        for (const auto& t : visible) {
            const engine::GameObject* o = engine::ui::Interface::Of(engine).FindWidget(t.objectName);
            if (o && !t.text.empty() && o->transform().IsChildOf(root)) menu.push_back(t.text);
        }
    }
    s["menu"] = std::move(menu);
    // A label holding bad UTF-8 must not stop the report.
    return s.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace velmora
