#include "engine/core/InvokeName.h"

#include <string>
#include <unordered_map>

namespace engine {

// The map's keys never move (node-based), so a name's text can point at its key.
InvokeName::InvokeName(std::string_view text) {
    static std::unordered_map<std::string, Id> ids;
    auto it = ids.find(std::string(text));
    if (it == ids.end()) it = ids.emplace(std::string(text), static_cast<Id>(ids.size() + 1)).first;
    id_ = it->second;
    text_ = it->first;
}

}  // namespace engine
