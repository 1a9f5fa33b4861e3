#pragma once
// The checks across a whole story layout, once every entry reads well on its own: each number
// and type at most once per list, every task, clan and super boss an entry refers to present,
// nothing opened by two entries, and every task kept hidden carried by a boss or clan that can
// show it.

#include <string>

namespace velmora {

class StoryLayout;

class StoryChecks {
public:
    // The first fault, naming its entry ("bosses[2] (kBossCerebus): opens clan 7, which has no
    // entry in clans"); empty when the layout holds together.
    static std::string Check(const StoryLayout& layout);
};

}  // namespace velmora
