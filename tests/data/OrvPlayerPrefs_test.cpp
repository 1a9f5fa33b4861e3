/*
 * Checks how integers and strings are turned into entries of a real settings file, and how they
 * are read back. Integers go through a derived key and a doubled text, strings under their plain
 * key, so the tests compare the wrapper's answers with the raw entries in `store`. The wrapper
 * works on whichever store is current: the fixture's normally, none in the last test. Damaged
 * text, missing entries and a missing store must read as zero or empty and leave the stored data
 * as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "data/OrvPlayerPrefs.h"

using namespace velmora;

namespace {

class OrvPlayerPrefsTest : public StoreFixture {};

TEST_F(OrvPlayerPrefsTest, IntegerEntriesUseTheDisguisedKeyAndDoubledValue) {
    const struct {
        std::string key;
        std::int32_t value;
        std::string physicalKey;
        std::string physicalValue;
    } cases[] = {
        {"abc", 5, "1099313834abc", "5$5"},
        {"abc", -1, "1099313834abc", "-1$-1"},
        {"", 0, "371857150", "0$0"},
        {"Sqwedas", 250, "-1498984890Sqwedas", "250$250"},
        {"Mlksdlasksalklk", INT32_MIN, "-1574487366Mlksdlasksalklk", "-2147483648$-2147483648"},
        {"Mlksdlasksalklk", INT32_MAX, "-1574487366Mlksdlasksalklk", "2147483647$2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.value));
        EXPECT_EQ(OrvPlayerPrefs::GetKey(c.key), c.physicalKey);
        EXPECT_EQ(OrvPlayerPrefs::GetValue(c.value), c.physicalValue);
        OrvPlayerPrefs::SetInt(c.key, c.value);
        EXPECT_EQ(RawString(c.physicalKey), c.physicalValue);
        EXPECT_FALSE(store->HasKey(c.key)) << "an integer entry must never sit under its plain key";
        EXPECT_EQ(OrvPlayerPrefs::GetInt(c.key), c.value);
    }
}

TEST_F(OrvPlayerPrefsTest, ReadsStoredTextsLeniently) {
    // The text is split at "$" and the second piece is the value, so "1$2$3" gives 2. Around it
    // whitespace is dropped, and one sign may stand directly before the digits. Anything else,
    // including a number outside 32 bits, gives 0.
    const struct {
        std::string stored;
        std::int32_t expected;
    } cases[] = {
        {"5", 0},  // no "$"
        {"", 0},
        {"$", 0},
        {"x$7", 7},  // the first piece is never checked
        {"1$2$3", 2},
        {"1$abc", 0},
        {"-1$-1", -1},
        {"0$0", 0},
        {"99999999999$99999999999", 0},
        {"1$2147483647", INT32_MAX},
        {"1$2147483648", 0},
        {"1$-2147483648", INT32_MIN},
        {"1$-2147483649", 0},
        {"1$+7", 7},
        {"1$ 7 ", 7},
        {"1$\t-7\r\n", -7},
        {"1$+-7", 0},
        {"1$--7", 0},
        {"1$- 7", 0},
        {"1$7x", 0},
        {"1$7 8", 0},
        {"1$0x10", 0},
        {"1$   ", 0},
        {"1$+", 0},
        {"1$007", 7},
        {"1$-0", 0},
        {"1$\xd9\xa7", 0},  // a non-ASCII digit
    };
    const std::string physical = OrvPlayerPrefs::GetKey("Kq");
    for (const auto& c : cases) {
        SCOPED_TRACE("stored \"" + c.stored + "\"");
        // The text is put in directly, since SetInt could not produce most of these forms.
        PutRaw(physical, c.stored);
        EXPECT_EQ(OrvPlayerPrefs::GetInt("Kq"), c.expected);
        EXPECT_EQ(RawString(physical), c.stored) << "a read must not rewrite the entry";
    }
}

TEST_F(OrvPlayerPrefsTest, AbsentOrOtherKindsOfEntryReadAsZeroOrEmpty) {
    EXPECT_EQ(OrvPlayerPrefs::GetInt("never written"), 0);
    EXPECT_EQ(OrvPlayerPrefs::GetString("never written"), "");

    // The entry has the right physical key but the wrong type, and it is not converted: the result
    // is 0 and not 9.
    store->SetInt(OrvPlayerPrefs::GetKey("plainInt"), 9);  // a platform integer, not our text
    EXPECT_EQ(OrvPlayerPrefs::GetInt("plainInt"), 0);
    store->SetFloat("Music", 0.5f);
    EXPECT_EQ(OrvPlayerPrefs::GetString("Music"), "");
}

TEST_F(OrvPlayerPrefsTest, StringAndIntegerEntriesOfOneKeyAreSeparate) {
    OrvPlayerPrefs::SetString("k", "hello");
    EXPECT_EQ(OrvPlayerPrefs::GetInt("k"), 0);
    EXPECT_EQ(RawString("k"), "hello");

    // The integer lands under its derived key, so the text stored under plain "k" survives, and
    // the reverse holds for the empty string written below.
    OrvPlayerPrefs::SetInt("k", 42);
    EXPECT_EQ(OrvPlayerPrefs::GetString("k"), "hello");
    EXPECT_EQ(OrvPlayerPrefs::GetInt("k"), 42);

    OrvPlayerPrefs::SetString("k", "");
    EXPECT_EQ(RawString("k"), "");
    EXPECT_EQ(OrvPlayerPrefs::GetInt("k"), 42);
}

TEST_F(OrvPlayerPrefsTest, WritesAreOnDiskWithoutAnExplicitSave) {
    OrvPlayerPrefs::SetInt("abc", 5);
    OrvPlayerPrefs::SetString("name", "Velmora");
    // A second connection sees only what has been committed to the file.
    std::string error;
    // The first connection is still open at this point, so nothing seen here can come from a save
    // made on closing.
    auto other = engine::StoredSettings::Open(dir / "prefs.db", &error);
    ASSERT_NE(other, nullptr) << error;
    EXPECT_EQ(other->GetString("1099313834abc"), "5$5");
    EXPECT_EQ(other->GetString("name"), "Velmora");
}

TEST_F(OrvPlayerPrefsTest, ResetDeletesEveryEntryAlsoThoseWrittenDirectly) {
    OrvPlayerPrefs::SetInt("abc", 5);
    OrvPlayerPrefs::SetString("name", "x");
    // This entry bypasses the wrapper, which shows that Reset empties the whole store and not just
    // what the wrapper wrote.
    store->SetFloat("Music", 1.0f);
    OrvPlayerPrefs::Reset();
    EXPECT_EQ(store->Count(), 0u);
    // The count is checked again in a new run to show that the deletion reached the file.
    StartNewProgramRun();
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_EQ(OrvPlayerPrefs::GetInt("abc"), 0);
}

TEST_F(OrvPlayerPrefsTest, WithoutAStoreReadsGiveZeroAndWritesAreDropped) {
    OrvPlayerPrefs::SetInt("abc", 5);
    engine::StoredSettings::SetCurrent(nullptr);
    EXPECT_EQ(OrvPlayerPrefs::GetInt("abc"), 0);
    EXPECT_EQ(OrvPlayerPrefs::GetString("abc"), "");
    OrvPlayerPrefs::SetInt("abc", 6);
    OrvPlayerPrefs::SetString("abc", "x");
    OrvPlayerPrefs::Reset();
    engine::StoredSettings::SetCurrent(store.get());
    // The value is the 5 from before: neither the write of 6 nor the Reset reached the store while
    // none was current.
    EXPECT_EQ(OrvPlayerPrefs::GetInt("abc"), 5) << "nothing stored may be lost or changed";
    EXPECT_FALSE(store->HasKey("abc"));
}

}  // namespace
