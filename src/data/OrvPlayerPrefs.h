#pragma once
// Protected preference store: integer progress entries are written under a disguised key
// (hash text + key) with a disguised value ("V$V"), so the settings file does not show plainly
// which number belongs to which key. String entries are written as they are.
//
// Works on engine::StoredSettings::Current(). With no store open, reads give 0 / "" and each
// write is dropped with one logged error. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class OrvPlayerPrefs {
public:
    // Lifecycle: stateless; never instantiated.
    OrvPlayerPrefs() = delete;

    // Operations.
    // Stores `val` under GetKey(key) as GetValue(val). Durable when it returns.
    static void SetInt(std::string_view key, std::int32_t val);
    // GetActualValue(key): 0 when absent or unreadable.
    static std::int32_t GetInt(std::string_view key);
    // Stores `val` under `key` itself, unchanged.
    static void SetString(std::string_view key, std::string_view val);
    // An integer entry is stored under GetKey(key), readable or not.
    static bool HasInt(std::string_view key);
    // The string under `key`; empty when absent or when the entry is not a string.
    static std::string GetString(std::string_view key);
    // Deletes every entry of the settings map, also those written there directly.
    static void Reset();

    // Decimal text of StringHash(key) followed by key: "abc" -> "1099313834abc".
    static std::string GetKey(std::string_view key);
    // Decimal text of val, "$", decimal text of val: -1 -> "-1$-1".
    static std::string GetValue(std::int32_t val);
    // Reads the integer entry of `key`: the second "$"-separated piece as a decimal number;
    // 0 when there are fewer than two pieces or the piece is not a number that fits 32 bits.
    static std::int32_t GetActualValue(std::string_view key);

    // Decimal text as stored: base ten, no leading zeros, "-" for negatives.
    static std::string DecimalText(std::int32_t value);
    // Lenient decimal parse of a stored piece: surrounding ASCII whitespace and one leading
    // "+" or "-" are accepted; false (and *out untouched) for anything else or out of range.
    static bool ParseDecimal(std::string_view text, std::int32_t* out);
};

}  // namespace velmora
