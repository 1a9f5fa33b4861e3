/*
 * Checks which folder DataDir::Resolve picks from a flag and three environment variables, that it
 * creates it, and how it reports failure. The fixture saves the variables before each test and
 * puts them back afterwards, since the environment belongs to the whole process. Each table row
 * sets them through SetVariable, resolves, and compares the result with a path under the temporary
 * folder.
 */
#include "engine/platform/DataDir.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using engine::DataDir;
namespace fs = std::filesystem;

namespace {

class DataDirTest : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"VELMORA_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // nullopt keeps an unset variable apart from one set to an empty string, so TearDown
            // can restore either state exactly.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // Unset for nullopt; a relative value is placed under the test folder, "=x" is used as x.
    void SetVariable(const char* name, const std::optional<std::string>& value) {
        if (!value) {
            unsetenv(name);
        } else if (value->rfind('=', 0) == 0) {
            // "=" alone leaves the variable set but empty, and "=relative/xdg" gives it a path
            // that is not absolute.
            setenv(name, value->substr(1).c_str(), 1);
        } else {
            setenv(name, (dir_ / *value).c_str(), 1);
        }
    }

    TestDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The variables use the notation of SetVariable; an empty flag means that no flag was given.
struct PrecedenceCase {
    const char* name;
    std::string flag;
    std::optional<std::string> env, xdg, home;
    std::string expected;  // under the test folder; empty: an error
};

TEST_F(DataDirTest, FirstChosenFolderWinsAndIsCreated) {
    const std::vector<PrecedenceCase> cases = {
        {"flag beats all", "flag", "env", "xdg", "home", "flag"},
        {"env beats xdg and home", "", "env", "xdg", "home", "env"},
        {"xdg beats home", "", std::nullopt, "xdg", "home", "xdg/velmora"},
        {"home last", "", std::nullopt, std::nullopt, "home", "home/.local/share/velmora"},
        {"empty env is not set", "", "=", "xdg", "home", "xdg/velmora"},
        {"empty xdg is not set", "", std::nullopt, "=", "home", "home/.local/share/velmora"},
        {"relative xdg is ignored", "", std::nullopt, "=relative/xdg", "home", "home/.local/share/velmora"},
        {"nested flag folder", "a/b/c", std::nullopt, std::nullopt, "home", "a/b/c"},
        {"nothing set", "", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable("VELMORA_DATA_DIR", c.env);
        SetVariable("XDG_DATA_HOME", c.xdg);
        SetVariable("HOME", c.home);
        std::string error;
        // An empty flag must stay empty: joined to dir_ it would name the test folder itself and
        // win over the variables.
        const fs::path got = DataDir::Resolve(c.flag.empty() ? "" : (dir_ / c.flag).string(), &error);
        if (c.expected.empty()) {
            EXPECT_TRUE(got.empty());
            EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(got, dir_ / c.expected) << error;
        EXPECT_TRUE(fs::is_directory(got));
        EXPECT_TRUE(fs::is_empty(got)) << "the write probe was left behind";
        // Removing the first component clears the whole chain, for example "home" for
        // "home/.local/share/velmora", so the next row has to create its folder anew.
        fs::remove_all(dir_ / fs::path(c.expected).begin()->string());
    }
    // A relative value that was used would have made its folder in the working directory, outside
    // dir_.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DataDirTest, FolderThatCannotBeUsedGivesEmptyPathAndAReason) {
    const std::string bytes = "not a folder";
    dir_.WriteFile("afile", bytes);
    // The file blocks the path as the last component, as the parent, and further up.
    const std::vector<fs::path> places = {dir_ / "afile", dir_ / "afile" / "velmora", dir_ / "afile" / "a" / "b"};
    for (const auto& place : places) {
        SCOPED_TRACE(place.string());
        std::string error;
        EXPECT_TRUE(DataDir::Resolve(place.string(), &error).empty());
        EXPECT_NE(error.find(place.string()), std::string::npos) << error;
    }
    EXPECT_EQ(TestDir::ReadFile(dir_ / "afile"), bytes);
}

}  // namespace
