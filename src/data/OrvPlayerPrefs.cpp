#include "data/OrvPlayerPrefs.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>

#include <spdlog/spdlog.h>

#include "data/StringHash.h"
#include "engine/platform/StoredSettings.h"

namespace velmora {

// Each write of engine::StoredSettings is its own committed transaction, already on disk when
// it returns; StoredSettings::Save() is a full WAL checkpoint meant for scene changes and quit.
// So the "save after every write" of this store is the committed write itself.

namespace {

engine::StoredSettings* StoreForWrite(std::string_view key) {
    engine::StoredSettings* store = engine::StoredSettings::Current();
    if (store == nullptr) {
        spdlog::error("Progress entry '{}' not saved: no settings store is open", key);
    }
    return store;
}

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void OrvPlayerPrefs::SetInt(std::string_view key, std::int32_t val) {
    if (engine::StoredSettings* store = StoreForWrite(key)) {
        store->SetString(GetKey(key), GetValue(val));
    }
}

std::int32_t OrvPlayerPrefs::GetInt(std::string_view key) { return GetActualValue(key); }

void OrvPlayerPrefs::SetString(std::string_view key, std::string_view val) {
    if (engine::StoredSettings* store = StoreForWrite(key)) {
        store->SetString(std::string(key), std::string(val));
    }
}

bool OrvPlayerPrefs::HasInt(std::string_view key) {
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    return store != nullptr && store->HasKey(GetKey(key));
}

std::string OrvPlayerPrefs::GetString(std::string_view key) {
    const engine::StoredSettings* store = engine::StoredSettings::Current();
    if (store == nullptr) return {};
    return store->GetString(std::string(key));
}

void OrvPlayerPrefs::Reset() {
    engine::StoredSettings* store = engine::StoredSettings::Current();
    if (store == nullptr) {
        spdlog::error("Stored progress not reset: no settings store is open");
        return;
    }
    store->DeleteAll();
    // A wipe is rare and total: fold it into the main file at once.
    store->Save();
}

std::string OrvPlayerPrefs::GetKey(std::string_view key) {
    std::string physical = DecimalText(StringHash::Compute(key));
    physical.append(key);
    return physical;
}

std::string OrvPlayerPrefs::GetValue(std::int32_t val) {
    const std::string text = DecimalText(val);
    return text + "$" + text;
}

std::int32_t OrvPlayerPrefs::GetActualValue(std::string_view key) {
    const std::string stored = GetString(GetKey(key));
    const std::size_t first = stored.find('$');
    if (first == std::string::npos) return 0;
    // Only the second piece counts; the first is not compared and later pieces are ignored.
    const std::size_t start = first + 1;
    const std::size_t end = stored.find('$', start);
    const std::string_view piece =
        std::string_view(stored).substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::int32_t value = 0;
    return ParseDecimal(piece, &value) ? value : 0;
}

std::string OrvPlayerPrefs::DecimalText(std::int32_t value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

bool OrvPlayerPrefs::ParseDecimal(std::string_view text, std::int32_t* out) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits only from here: from_chars would otherwise take a second sign.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    if (magnitude > kMaxPositive + (negative ? 1u : 0u)) return false;
    const auto wide = static_cast<std::int64_t>(magnitude);
    *out = static_cast<std::int32_t>(negative ? -wide : wide);
    return true;
}

}  // namespace velmora
