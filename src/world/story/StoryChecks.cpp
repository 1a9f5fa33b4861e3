/*
 * Checks a story layout for contradictions between its lists and returns a message for the first
 * fault found, or an empty string. Check goes from duplicate entries to the tasks that bosses and
 * clans carry, then to the chain of openings, and last to hidden tasks that nothing carries. The
 * order counts: looking up a number or type is unambiguous only once duplicates are ruled out, and
 * the last step reads the set that Carriers fills.
 */
#include "world/story/StoryChecks.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "world/story/StoryLayout.h"

namespace velmora {

namespace {

using C = Constants;

std::string BossLabel(const char* list, std::size_t i, C::EnemyBossType type) {
    return fmt::format("{}[{}] ({})", list, i, C::Name(type));
}

// Each key at most once in a list: the first entry that repeats one, or empty.
template <typename Site, typename Key, typename Label>
std::string Duplicate(const std::vector<Site>& sites, Key Site::*key, const char* noun, Label label) {
    // Maps each key to the index that first held it. A failed emplace leaves that index in place,
    // so keys 3, 5, 3 report entry 2 as the same as entry 0.
    std::map<Key, std::size_t> seen;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        auto [it, fresh] = seen.emplace(sites[i].*key, i);
        if (!fresh) return fmt::format("{}: the same {} as entry {}", label(i), noun, it->second);
    }
    return {};
}

std::string Duplicates(const StoryLayout& l) {
    // The braced list runs every check before the loop starts, and the first fault in list order
    // wins. Bosses and super bosses are compared only within their own lists, so a type found once
    // in each passes.
    for (std::string fault : {
             Duplicate(l.family, &FamilySite::familyNumber, "family number",
                       [&](std::size_t i) { return fmt::format("family[{}] (member {})", i, l.family[i].familyNumber); }),
             Duplicate(l.bosses, &BossSite::type, "boss type",
                       [&](std::size_t i) { return BossLabel("bosses", i, l.bosses[i].type); }),
             Duplicate(l.superBosses, &BossSite::type, "boss type",
                       [&](std::size_t i) { return BossLabel("superBosses", i, l.superBosses[i].type); }),
             Duplicate(l.clans, &ClanSite::clanNumber, "clan number",
                       [&](std::size_t i) { return fmt::format("clans[{}] (clan {})", i, l.clans[i].clanNumber); }),
             Duplicate(l.tasks, &TaskSite::taskNumber, "task number",
                       [&](std::size_t i) { return fmt::format("tasks[{}] (task {})", i, l.tasks[i].taskNumber); }),
             Duplicate(l.books, &BookSite::type, "book type",
                       [&](std::size_t i) { return fmt::format("books[{}] ({})", i, C::Name(l.books[i].type)); }),
         }) {
        if (!fault.empty()) return fault;
    }
    return {};
}

// The tasks carried by the bosses, super bosses and clans: each carried task must exist,
// and no task has two carriers.
std::string Carriers(const StoryLayout& l, std::set<int>& carried) {
    // One map serves all three lists, so a boss and a clan claiming the same task clash just as
    // two bosses would.
    std::map<int, std::string> carrier;
    auto carry = [&](int task, const std::string& label) -> std::string {
        // Task 0 stands for carrying nothing, so any number of entries may have it.
        if (task == 0) return {};
        if (!l.Task(task)) return fmt::format("{}: carries task {}, which has no entry in tasks", label, task);
        auto [it, fresh] = carrier.emplace(task, label);
        if (!fresh) return fmt::format("{}: carries task {}, which {} carries already", label, task, it->second);
        carried.insert(task);
        return {};
    };
    std::string fault;
    // The fault.empty() test in each loop stops at the first fault; without it the next carry
    // would overwrite the message with an empty string.
    for (std::size_t i = 0; fault.empty() && i < l.bosses.size(); ++i)
        fault = carry(l.bosses[i].task, BossLabel("bosses", i, l.bosses[i].type));
    for (std::size_t i = 0; fault.empty() && i < l.superBosses.size(); ++i)
        fault = carry(l.superBosses[i].task, BossLabel("superBosses", i, l.superBosses[i].type));
    for (std::size_t i = 0; fault.empty() && i < l.clans.size(); ++i)
        fault = carry(l.clans[i].task, fmt::format("clans[{}] (clan {})", i, l.clans[i].clanNumber));
    return fault;
}

// The chain: a boss opens a clan, a clan opens super bosses; what is opened exists and has
// one opener, so its group is shown and hidden by one entry only.
std::string Chain(const StoryLayout& l) {
    std::map<int, std::string> clanOpener;
    for (std::size_t i = 0; i < l.bosses.size(); ++i) {
        const BossSite& boss = l.bosses[i];
        const std::string label = BossLabel("bosses", i, boss.type);
        // 0 means that this boss opens no clan.
        if (boss.opensClan == 0) continue;
        if (!l.Clan(boss.opensClan))
            return fmt::format("{}: opens clan {}, which has no entry in clans", label, boss.opensClan);
        // When emplace fails, `it` points at the earlier opener, so the message can name both
        // bosses.
        auto [it, fresh] = clanOpener.emplace(boss.opensClan, label);
        if (!fresh) return fmt::format("{}: opens clan {}, which {} opens already", label, boss.opensClan, it->second);
    }
    std::map<C::EnemyBossType, std::string> superOpener;
    for (std::size_t i = 0; i < l.clans.size(); ++i) {
        const std::string label = fmt::format("clans[{}] (clan {})", i, l.clans[i].clanNumber);
        for (C::EnemyBossType type : l.clans[i].opensSuperBosses) {
            if (!l.SuperBoss(type))
                return fmt::format("{}: opens super boss {}, which has no entry in superBosses", label, C::Name(type));
            // The map spans all clans, so two clans cannot open the same super boss. A type listed
            // twice by one clan is caught as well, with that clan named on both sides of the
            // message.
            auto [it, fresh] = superOpener.emplace(type, label);
            if (!fresh) return fmt::format("{}: opens super boss {}, which {} opens already", label, C::Name(type), it->second);
        }
    }
    return {};
}

}  // namespace

std::string StoryChecks::Check(const StoryLayout& layout) {
    if (std::string fault = Duplicates(layout); !fault.empty()) return fault;
    // Complete only when Carriers reports no fault, since it stops at the first one; the early
    // return below ensures that before the set is read.
    std::set<int> carried;
    if (std::string fault = Carriers(layout, carried); !fault.empty()) return fault;
    if (std::string fault = Chain(layout); !fault.empty()) return fault;
    for (std::size_t i = 0; i < layout.tasks.size(); ++i) {
        const TaskSite& task = layout.tasks[i];
        // With tasks 3 and 5 carried, a hidden task 7 is reported. The reverse is allowed: a
        // carried task need not be hidden.
        if (task.hiddenUntilActivated && !carried.count(task.taskNumber))
            return fmt::format("tasks[{}] (task {}): hidden until a boss or clan falls, but none carries it", i, task.taskNumber);
    }
    return {};
}

}  // namespace velmora
