#pragma once
// The remote configuration service: a JSON object of settings fetched once per program run
// from an HTTP(S) address, with the answer of the last successful fetch cached in the data
// folder.
//
// FetchConfigs() answers twice. First at once (on the next Poll) with the cached values
// (origin kCached) or with nothing (origin kDefault, when there is no usable cache). Then,
// if an address is set, a worker thread fetches it with libcurl and, when that succeeds, the
// fetched values replace the current ones and the cache (origin kRemote). A fetch that fails
// (no connection, a timeout, an HTTP error, too many redirects or one to another scheme, an
// answer that is too large or not a JSON object) changes nothing but one log line, and no
// second answer comes. Answers are delivered on the main thread, by Poll(); the game never
// waits on the network.
//
// Values are read by type: a key whose JSON value has another type is logged and reads as
// the caller's default.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace velmora {

// One answer's settings.
class RemoteConfig {
public:
    RemoteConfig() = default;
    explicit RemoteConfig(nlohmann::json object) : values_(std::move(object)) {}

    std::vector<std::string> GetKeys() const;
    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int GetInt(const std::string& key, int defaultValue) const;  // a JSON integer in the 32-bit range
    bool GetBool(const std::string& key, bool defaultValue) const;

private:
    nlohmann::json values_ = nlohmann::json::object();
};

class RemoteConfigService {
public:
    enum ConfigOrigin { kDefault = 0, kCached = 1, kRemote = 2 };

    struct Settings {
        std::string url;                  // http:// or https://; empty: nothing is fetched
        std::filesystem::path cacheFile;  // the last fetched answer; empty: no cache
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 10000;      // the whole fetch, redirects included
        std::size_t maxBytes = 64 * 1024; // longest answer taken
        long maxRedirects = 5;
    };

    // What the game's services use; the program sets it at start-up from --config-url,
    // $VELMORA_CONFIG_URL or the build's default, and the data folder.
    static Settings& Configured();
    // The address the build was made with (may be empty).
    static const char* BuildDefaultUrl();

    explicit RemoteConfigService(Settings settings);
    ~RemoteConfigService();  // ends a fetch still running (within a tenth of a second)
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Starts the two answers; a second call does nothing. The two attribute records of the
    // service's protocol carry nothing here.
    void FetchConfigs();
    // Main thread: delivers the next answer that has arrived, raising fetchCompleted; at
    // most one per call, the at-once answer first.
    void Poll();
    bool fetching() const { return worker_.joinable() && !done_.load(); }

    const RemoteConfig& config() const { return config_; }
    engine::Event<ConfigOrigin> fetchCompleted;

private:
    struct Answer {
        ConfigOrigin origin;
        RemoteConfig config;
    };
    void Fetch();  // worker thread
    std::optional<RemoteConfig> ReadCache() const;

    Settings settings_;
    RemoteConfig config_;
    bool started_ = false;
    std::optional<Answer> first_;  // the at-once answer, until Poll delivers it
    std::mutex mutex_;
    std::optional<Answer> fetched_;  // guarded by mutex_
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread worker_;
};

}  // namespace velmora
