// Rows whose key is a blob (written by some other program; a text column keeps numbers as
// text, but not blobs): such a row is read, but never hides the text row that a write of the
// game puts under the same name.

#include "engine/platform/StoredSettings.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(StoredSettingsKeys, ARowWithABlobKeyNeverHidesAWrite) {
    TestDir dir;
    const auto file = dir / "prefs.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Blobs sort after text in the key's order, so a blob "Music" comes back after the text one.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES(CAST('Music' AS BLOB), 0.25), ('SFX', 0.75)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::string error;
    {
        auto store = engine::StoredSettings::Open(file, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetFloat("Music"), 0.25f);  // what is there is read
        EXPECT_EQ(store->GetFloat("SFX"), 0.75f);
        store->SetFloat("Music", 0.5f);
        EXPECT_EQ(store->LastError(), "");
    }
    auto store = engine::StoredSettings::Open(file, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetFloat("Music"), 0.5f);
    EXPECT_EQ(store->GetFloat("SFX"), 0.75f);
}

}  // namespace
