/*
 * Shows and hides the base's fence pieces and bonfires to match the stored records, then follows
 * the logs' events to keep them current. Start settles the horse's logs itself and runs
 * CheckFamilyScenario for each member; ActivateItemsForFamily runs that same step again for one
 * member. A log already recorded as touched and a log touched later both end in LogTouched, which
 * turns the log's place in its list into the piece to show. Progress is kept only in the objects'
 * active flags, which FencesUp and BonfiresLit count.
 */
#include "family/BonfireController.h"

#include <algorithm>

#include "data/Controller.h"
#include "engine/core/GameObject.h"
#include "family/Log.h"

namespace velmora {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

int Standing(const std::vector<engine::Ref<engine::GameObject>>& pieces) {
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const engine::Ref<engine::GameObject>& p) {
        return p && p->activeSelf();
    }));
}

// Where `log` sits in `logs`; -1 when it is not there.
int IndexOf(const std::vector<engine::Ref<Log>>& logs, const Log& log) {
    // Compares addresses, so an empty reference never matches and a log listed twice gives its
    // first position.
    for (std::size_t i = 0; i < logs.size(); ++i)
        if (logs[i].Get() == &log) return static_cast<int>(i);
    return -1;
}

}  // namespace

void BonfireController::Start() {
    for (int n = 1; n <= kFamilyCount; ++n)
        SetShown(clanBonefireObjects[static_cast<std::size_t>(n - 1)], Controller::IsFamilyMemberUnlocked(n));
    for (std::size_t i = 0; i < playerLogs.size(); ++i) {
        Log* log = playerLogs[i].Get();
        if (!log) continue;
        // No event will come for a log touched in an earlier run, so its piece is put up by a
        // direct call and no subscription is made.
        if (Controller::IsLogTouched(log->owner, log->logNumber, log->mateNumber)) {
            log->gameObject().SetActive(false);
            LogTouched(*log);
        } else {
            Subscribe(*log);
            if (i < playerFences.size()) SetShown(playerFences[i], false);
        }
    }
    for (int n = 1; n <= kFamilyCount; ++n)
        CheckFamilyScenario(n, clanLogs[static_cast<std::size_t>(n - 1)], clanFences[static_cast<std::size_t>(n - 1)]);
}

void BonfireController::ActivateItemsForFamily(int familyNum) {
    if (familyNum < 1 || familyNum > kFamilyCount) return;
    const auto n = static_cast<std::size_t>(familyNum - 1);
    CheckFamilyScenario(familyNum, clanLogs[n], clanFences[n]);
}

void BonfireController::CheckFamilyScenario(int familyNum, const std::vector<engine::Ref<Log>>& familyLogs,
                                            const std::vector<engine::Ref<engine::GameObject>>& familyFences) {
    const bool found = Controller::IsFamilyMemberUnlocked(familyNum);
    for (std::size_t i = 0; i < familyLogs.size(); ++i) {
        Log* log = familyLogs[i].Get();
        if (!log) continue;
        if (!found) {
            log->gameObject().SetActive(false);
        } else if (Controller::IsLogTouched(log->owner, log->logNumber, log->mateNumber)) {
            log->gameObject().SetActive(false);
            LogTouched(*log);
        } else {
            // Needed when the member is found during play: Start had hidden these logs while the
            // member was still missing.
            log->gameObject().SetActive(true);
            Subscribe(*log);
            if (i < familyFences.size()) SetShown(familyFences[i], false);
        }
    }
    // Walks the pieces rather than the logs, so pieces beyond the last log are hidden too.
    if (!found)
        for (const auto& piece : familyFences) SetShown(piece, false);
    SetShown(clanBonefireObjects[static_cast<std::size_t>(familyNum - 1)], found);
}

void BonfireController::Subscribe(Log& log) {
    log.LogTouched.Unsubscribe(static_cast<const void*>(this));  // once per log, however often set up
    log.LogTouched.Subscribe([this](Log& touched) { LogTouched(touched); }, this);
}

void BonfireController::LogTouched(Log& log) {
    if (log.owner == Constants::LogOwner::kOwnerPlayer) {
        const int k = IndexOf(playerLogs, log);
        if (k >= 0 && k < static_cast<int>(playerFences.size())) SetShown(playerFences[static_cast<std::size_t>(k)], true);
        return;
    }
    if (log.mateNumber < 1 || log.mateNumber > kFamilyCount) return;
    const auto n = static_cast<std::size_t>(log.mateNumber - 1);
    const int k = IndexOf(clanLogs[n], log);
    // The position in the list decides, not logNumber: for member 2's third log, n is 1 and k is
    // 2, so clanFences[1][2] goes up.
    if (k >= 0 && k < static_cast<int>(clanFences[n].size())) SetShown(clanFences[n][static_cast<std::size_t>(k)], true);
}

int BonfireController::FencesUp() const {
    int up = Standing(playerFences);
    for (const auto& pieces : clanFences) up += Standing(pieces);
    return up;
}

int BonfireController::BonfiresLit() const {
    return static_cast<int>(std::count_if(clanBonefireObjects.begin(), clanBonefireObjects.end(),
                                          [](const engine::Ref<engine::GameObject>& b) { return b && b->activeSelf(); }));
}

}  // namespace velmora
