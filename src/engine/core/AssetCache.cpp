/*
 * Sums what each registered cache's purge frees, using one list shared by caches of every asset
 * type.
 */
#include "engine/core/AssetCache.h"

namespace engine {

std::vector<std::function<std::size_t()>*>& AssetCaches::Registry() {
    static std::vector<std::function<std::size_t()>*> registry;
    return registry;
}

std::size_t AssetCaches::PurgeUnused() {
    std::size_t freed = 0;
    for (auto* purge : Registry()) freed += (*purge)();
    return freed;
}

}  // namespace engine
