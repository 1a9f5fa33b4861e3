/*
 * Checks the string hash against fixed values and checks that its UTF-16 and UTF-8 overloads agree
 * on the same text. Well-formed text is compared with known numbers, malformed UTF-8 with the hash
 * of the UTF-16 text it should decode to. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/StringHash.h"

using namespace velmora;

namespace {

using namespace std::string_view_literals;

// The views point at string literals, which outlive the table. Cases holding U+0000 need the sv
// suffix: a view built from a plain pointer would stop at the zero and never hand it to the hash.
struct HashCase {
    std::string label;
    std::u16string_view utf16;
    std::string_view utf8;  // the same text in UTF-8
    std::int32_t expected;
};

// Expected values worked out from the pairwise two-accumulator definition independently of
// this code; the first four are the published reference values.
const std::vector<HashCase> kCases = {
    {"empty", u"", "", 371857150},
    {"one unit", u"a", "a", 372029373},
    {"one pair", u"ab", "ab", 1093630535},
    {"odd length", u"abc", "abc", 1099313834},
    {"U+0000 in the second slot ends the hash", u"ab\0cd"sv, "ab\0cd"sv, 1093630535},
    {"U+0000 in the first slot ends the hash", u"a\0"sv, "a\0"sv, 372029373},
    {"two-byte UTF-8", u"\u00e9", "\xc3\xa9", 372029253},
    {"three-byte UTF-8", u"Velmora \u2713", "Velmora \xe2\x9c\x93", 1227493373},
    {"surrogate pair", u"\U0001F434 horse", "\xf0\x9f\x90\xb4 horse", 869902282},
    {"key name", u"Sqwedas", "Sqwedas", -1498984890},
    {"key name", u"Kkalsdklasdkasl", "Kkalsdklasdkasl", -1048134204},
    {"key name", u"FLKasdpwpwoeop", "FLKasdpwpwoeop", -785381192},
};

TEST(StringHashTest, MatchesReferenceValuesFromUtf16AndUtf8) {
    for (const HashCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StringHash::Compute(c.utf16), c.expected);
        EXPECT_EQ(StringHash::Compute(c.utf8), c.expected);
    }
}

// Each rejected byte counts as its own U+FFFD: the four bytes f4 90 80 80 hash like four
// replacement characters, not one.
TEST(StringHashTest, MalformedUtf8CountsAsReplacementCharacters) {
    const struct {
        std::string_view utf8;
        std::u16string_view same;
    } cases[] = {
        {"\xff", u"\ufffd"},
        {"a\x80z", u"a\ufffdz"},
        {"\xc3", u"\ufffd"},                              // truncated two-byte form
        {"\xc0\xaf", u"\ufffd\ufffd"},                    // overlong "/"
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},          // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        EXPECT_EQ(StringHash::Compute(c.utf8), StringHash::Compute(c.same));
    }
}

}  // namespace
