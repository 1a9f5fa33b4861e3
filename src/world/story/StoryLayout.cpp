#include "world/story/StoryLayout.h"

#include <algorithm>

namespace velmora {

namespace {

template <typename Site, typename Key, typename Field>
const Site* FindBy(const std::vector<Site>& sites, Key key, Field field) {
    auto it = std::find_if(sites.begin(), sites.end(), [&](const Site& site) { return site.*field == key; });
    return it == sites.end() ? nullptr : &*it;
}

}  // namespace

const FamilySite* StoryLayout::Family(int familyNumber) const {
    return FindBy(family, familyNumber, &FamilySite::familyNumber);
}

const BossSite* StoryLayout::Boss(Constants::EnemyBossType type) const { return FindBy(bosses, type, &BossSite::type); }

const BossSite* StoryLayout::SuperBoss(Constants::EnemyBossType type) const {
    return FindBy(superBosses, type, &BossSite::type);
}

const ClanSite* StoryLayout::Clan(int clanNumber) const { return FindBy(clans, clanNumber, &ClanSite::clanNumber); }

const TaskSite* StoryLayout::Task(int taskNumber) const { return FindBy(tasks, taskNumber, &TaskSite::taskNumber); }

}  // namespace velmora
