#pragma once
// Reads the story's layout file (JSON) into a StoryLayout, entry by entry: every field present
// and of its type, no field the file format does not know, every kind known, every place on dry
// ground inside the playable square. The first fault found is reported, naming its entry and
// field ("tasks[3] (task 4): markers[1] at (900, -40) is under water"). How the entries refer
// to each other is checked afterwards (StoryChecks).

#include <string>
#include <string_view>

namespace velmora {

class StoryLayout;
class WorldLayout;

class StoryFileReader {
public:
    // Fills `out` from `text`; false with `error` set on the first fault (`out` is then partial).
    static bool Read(std::string_view text, const WorldLayout& world, StoryLayout& out, std::string& error);
};

}  // namespace velmora
