/*
 * Gives out story layouts that have passed both stages of checking, and finds entries in them.
 * Parse runs StoryFileReader first and StoryChecks only on a completely read layout; Builtin puts
 * the built-in text through the same path.
 */
#include "world/story/StoryLayout.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "world/story/StoryChecks.h"
#include "world/story/StoryFileReader.h"
#include "world/story/StoryFiles.h"

namespace velmora {

namespace {

// `field` is a pointer to member. The first match wins, and the result points into the vector, so
// it is valid only while the layout lives and that list is unchanged.
template <typename Site, typename Key, typename Field>
const Site* FindBy(const std::vector<Site>& sites, Key key, Field field) {
    auto it = std::find_if(sites.begin(), sites.end(), [&](const Site& site) { return site.*field == key; });
    return it == sites.end() ? nullptr : &*it;
}

}  // namespace

std::shared_ptr<const StoryLayout> StoryLayout::Parse(std::string_view json, const WorldLayout& world, std::string& error) {
    auto layout = std::make_shared<StoryLayout>();
    // The partly filled layout is dropped here, so callers never see it.
    if (!StoryFileReader::Read(json, world, *layout, error)) return nullptr;
    // Check's result replaces `error`; an empty one means success.
    error = StoryChecks::Check(*layout);
    if (!error.empty()) return nullptr;
    return layout;
}

std::string_view StoryLayout::BuiltinFile() { return story_files::kStory; }

std::shared_ptr<const StoryLayout> StoryLayout::Builtin(const WorldLayout& world) {
    std::string error;
    if (auto layout = Parse(BuiltinFile(), world, error)) return layout;
    // The built-in file is checked by the tests on the game's island; another island may
    // refuse it, and then the world stands without its story rather than not at all.
    spdlog::error("story layout: the built-in layout does not fit this island: {}", error);
    // Not null, so callers can use the result without a test; its lists are empty and look-ups
    // return null.
    return std::make_shared<StoryLayout>();
}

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
