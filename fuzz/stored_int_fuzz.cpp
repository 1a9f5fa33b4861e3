// The stored-integer value parser on any text: ParseDecimal must agree with a plain reading of
// the rule (blanks around, one sign, decimal digits, inside 32 bits), and an integer entry
// holding the text must read as its second "$" piece, or 0.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include "data/OrvPlayerPrefs.h"
#include "engine/platform/StoredSettings.h"

namespace {

// A broken promise stops the run with the condition and its line.
#define REQUIRE(condition)                                                                  \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The rule, digit by digit, in 64 bits.
std::optional<std::int32_t> Expected(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > (std::int64_t{1} << 31)) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// One store for the whole run, in a fresh folder (on tmpfs when there is one, for speed),
// removed when the run ends.
struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<engine::StoredSettings> store;

    Fixture() {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        dir = base / ("velmora-fuzz-int-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string error;
        store = engine::StoredSettings::Open(dir / "prefs.db", &error);
        REQUIRE(store != nullptr);
        engine::StoredSettings::SetCurrent(store.get());
    }
    ~Fixture() {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

engine::StoredSettings& Store() {
    static Fixture fixture;
    return *fixture.store;
}

}  // namespace

// The store logs every file it sets aside and every write it cannot make; millions of those
// lines would only slow the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::int32_t parsed = 12345;
    const bool ok = velmora::OrvPlayerPrefs::ParseDecimal(text, &parsed);
    const std::optional<std::int32_t> expected = Expected(text);
    REQUIRE(ok == expected.has_value());
    REQUIRE(ok ? parsed == *expected : parsed == 12345);
    if (ok) {
        std::int32_t again = 0;
        REQUIRE(velmora::OrvPlayerPrefs::ParseDecimal(velmora::OrvPlayerPrefs::DecimalText(parsed), &again));
        REQUIRE(again == parsed);
    }

    // The same text as a stored entry: only the second "$" piece counts.
    Store().SetString(velmora::OrvPlayerPrefs::GetKey("fuzz"), text);
    std::int32_t wanted = 0;
    if (const std::size_t first = text.find('$'); first != std::string::npos) {
        const std::size_t end = text.find('$', first + 1);
        const std::string piece = text.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
        wanted = Expected(piece).value_or(0);
    }
    REQUIRE(velmora::OrvPlayerPrefs::GetActualValue("fuzz") == wanted);
    return 0;
}
