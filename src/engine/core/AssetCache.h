#pragma once
// Caches of shared assets (meshes, clips, textures) keyed by name. Freeing unreferenced
// assets drops every entry that nothing outside the cache holds any more.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetCaches {
public:
    // Drops unreferenced entries of every live cache; returns how many went.
    static std::size_t PurgeUnused();

private:
    template <class T> friend class AssetCache;
    static std::vector<std::function<std::size_t()>*>& Registry();
};

template <class T>
class AssetCache {
public:
    AssetCache() { AssetCaches::Registry().push_back(&purge_); }
    ~AssetCache() { std::erase(AssetCaches::Registry(), &purge_); }
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // The cached asset, made by `make` when absent.
    std::shared_ptr<T> Get(const std::string& key, const std::function<std::shared_ptr<T>()>& make) {
        auto it = entries_.find(key);
        if (it != entries_.end()) return it->second;
        auto made = make();
        if (made) entries_.emplace(key, made);
        return made;
    }
    std::shared_ptr<T> Find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : it->second;
    }
    void Put(const std::string& key, std::shared_ptr<T> asset) { entries_[key] = std::move(asset); }
    std::size_t size() const { return entries_.size(); }

    std::size_t Purge() {
        return std::erase_if(entries_, [](const auto& kv) { return kv.second.use_count() == 1; });
    }

private:
    std::map<std::string, std::shared_ptr<T>> entries_;
    std::function<std::size_t()> purge_ = [this] { return Purge(); };
};

}  // namespace engine
