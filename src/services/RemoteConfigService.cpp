/*
 * Serves typed settings from one JSON object that is replaced as answers arrive. FetchConfigs
 * reads the cache on the caller's thread and keeps the first answer ready, then starts a worker
 * that runs Fetch. The worker leaves its parsed result in fetched_ under mutex_. Poll picks up one
 * answer at a time, writes it to config_ and raises fetchCompleted, so config_ itself needs no
 * lock. In the other direction the destructor sets stop_ and waits for the worker to leave.
 */
#include "services/RemoteConfigService.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#ifndef VELMORA_DEFAULT_CONFIG_URL
#define VELMORA_DEFAULT_CONFIG_URL ""
#endif

namespace velmora {

using nlohmann::json;

namespace {

// Upper bound of one wait in Fetch's loop, and so roughly how long the destructor can be held up
// by an idle transfer.
constexpr int kPollMs = 100;  // how often a running fetch looks whether it should stop

// libcurl's one-time set-up, before any thread uses it.
void GlobalInit() {
    // A local static runs its initialiser once, however many services are created.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// What Collect keeps between chunks. Fetch owns it on its stack and hands libcurl its address, so
// it has to outlive the transfer.
struct Body {
    std::string text;
    std::size_t maxBytes = 0;
    // Lets Fetch name the real reason, as libcurl itself would report only a failed write.
    bool tooLarge = false;
};

// libcurl calls this for each piece of the body. Returning any count other than the one offered
// makes the transfer fail.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so the text never grows past the limit: with 65000 of 65536 bytes
    // held, a piece of 536 still fits and one of 537 ends the transfer.
    if (body->text.size() + n > body->maxBytes) {
        body->tooLarge = true;
        return 0;  // ends the transfer
    }
    body->text.append(data, n);
    return n;
}

bool AllowedScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// A JSON object from `text`, or nothing (with why).
std::optional<json> ParseObject(const std::string& text, std::string* why) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value. An
    // exception escaping on the worker thread would end the program.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        *why = "the answer is not JSON";
        return std::nullopt;
    }
    // A bare array or number is valid JSON too, but RemoteConfig looks its values up by key.
    if (!parsed.is_object()) {
        *why = "the answer is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

// Writes `text` to `file` through a temporary beside it, so a crash leaves the old or the
// new cache, never half of one.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    // Staying in the same folder keeps both names on one file system, which the rename needs to
    // replace the file in one step.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered bytes out before the check, so that a full disk shows here. The block
        // then closes the file ahead of the rename.
        out.flush();
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

// --- RemoteConfig ---

std::vector<std::string> RemoteConfig::GetKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_.items()) keys.push_back(key);
    return keys;
}

bool RemoteConfig::HasKey(const std::string& key) const { return values_.contains(key); }

// A missing key gives the default silently; a value of another type, null included, gives it with
// a warning.
std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (!it->is_string()) {
        spdlog::warn("RemoteConfig - {} is not a text; using its default", key);
        return defaultValue;
    }
    return it->get<std::string>();
}

// The parser stores non-negative integers as unsigned and negative ones as signed, hence the two
// branches. -5 is read as -5, while 3.0 is a floating-point value and gives the default.
int RemoteConfig::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            // Compared in 64 bits before narrowing: 3000000000 is above 2147483647 and falls to
            // the default instead of wrapping to a negative number.
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
        } else {
            const auto v = it->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
        }
    }
    spdlog::warn("RemoteConfig - {} is not a whole number in range; using its default", key);
    return defaultValue;
}

// Nothing is converted: 1 or "true" in quotes gives the default.
bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (!it->is_boolean()) {
        spdlog::warn("RemoteConfig - {} is not true or false; using its default", key);
        return defaultValue;
    }
    return it->get<bool>();
}

// --- RemoteConfigService ---

RemoteConfigService::Settings& RemoteConfigService::Configured() {
    static Settings settings;
    return settings;
}

const char* RemoteConfigService::BuildDefaultUrl() { return VELMORA_DEFAULT_CONFIG_URL; }

// The service keeps its own copy, so later changes to Configured() do not reach one that already
// exists.
RemoteConfigService::RemoteConfigService(Settings settings) : settings_(std::move(settings)) {}

// The worker uses this object's members, so it must have ended before they go. Without a fetch
// there is no thread to join.
RemoteConfigService::~RemoteConfigService() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

// Called before the worker starts, so it cannot meet that worker's write to the same file.
std::optional<RemoteConfig> RemoteConfigService::ReadCache() const {
    if (settings_.cacheFile.empty()) return std::nullopt;
    std::ifstream in(settings_.cacheFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    std::optional<json> object = ParseObject(text.str(), &why);
    if (!object) {
        spdlog::warn("RemoteConfig - cached settings in {} unusable ({}); ignored", settings_.cacheFile.string(), why);
        return std::nullopt;
    }
    return RemoteConfig(std::move(*object));
}

void RemoteConfigService::FetchConfigs() {
    // Besides repeating the answers, a second start would assign over a joinable std::thread,
    // which terminates the program.
    if (started_) return;
    started_ = true;
    if (std::optional<RemoteConfig> cached = ReadCache())
        first_ = Answer{kCached, std::move(*cached)};
    else
        first_ = Answer{kDefault, RemoteConfig()};
    if (settings_.url.empty()) return;
    if (!AllowedScheme(settings_.url)) {
        spdlog::warn("RemoteConfig - not fetching {}: only http:// and https:// addresses are used", settings_.url);
        return;
    }
    GlobalInit();
    worker_ = std::thread([this] { Fetch(); });
}

void RemoteConfigService::Poll() {
    if (first_) {
        Answer answer = std::move(*first_);
        first_.reset();
        // Replaced before the event is raised, so that handlers already read the new values
        // through config().
        config_ = std::move(answer.config);
        fetchCompleted.Raise(answer.origin);
        return;  // one answer per frame: the fetched one, however quick, comes after
    }
    std::optional<Answer> fetched;
    {
        // Held just for the swap: handlers run unlocked and cannot block the worker. The swap also
        // empties fetched_, so an answer is delivered once.
        std::lock_guard lock(mutex_);
        fetched.swap(fetched_);
    }
    if (fetched) {
        config_ = std::move(fetched->config);
        fetchCompleted.Raise(fetched->origin);
    }
}

// Drives one transfer through libcurl's multi interface, because its loop can look at stop_
// between steps. Each way out sets done_, on which fetching() relies.
void RemoteConfigService::Fetch() {
    Body body;
    body.maxBytes = settings_.maxBytes;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        spdlog::warn("RemoteConfig - fetch failed: libcurl could not start");
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        done_ = true;
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "velmora-remote-config");
    curl_multi_add_handle(multi, easy);

    int running = 1;
    CURLcode result = CURLE_OK;
    while (running > 0 && !stop_) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    int left = 0;
    // The transfer's outcome is read from the message queue before the handle is removed, since
    // removal invalidates the message.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const bool finished = running == 0;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    // The order of the tests picks the message. A body over the limit also leaves a write error in
    // result, so tooLarge is asked first. A 404 page arrives with CURLE_OK and is turned away by
    // its status, without being parsed.
    std::string why;
    std::optional<json> object;
    if (!finished)
        why = "stopped";
    else if (body.tooLarge)
        why = "the answer is larger than " + std::to_string(settings_.maxBytes) + " bytes";
    else if (result != CURLE_OK)
        why = curl_easy_strerror(result);
    else if (status != 200)
        why = "HTTP status " + std::to_string(status);
    else
        object = ParseObject(body.text, &why);
    if (!object) {
        spdlog::warn("RemoteConfig - fetch of {} failed: {}; settings unchanged", settings_.url, why);
        done_ = true;
        return;
    }
    // Only text that has parsed as an object reaches the cache. Trouble in writing it does not
    // hold back the answer.
    if (!settings_.cacheFile.empty() && !WriteAtomically(settings_.cacheFile, body.text))
        spdlog::warn("RemoteConfig - could not cache the settings in {}", settings_.cacheFile.string());
    {
        std::lock_guard lock(mutex_);
        fetched_ = Answer{kRemote, RemoteConfig(std::move(*object))};
    }
    // Set after fetched_ is filled: once fetching() turns false, Poll can already pick up the
    // answer.
    done_ = true;
}

}  // namespace velmora
