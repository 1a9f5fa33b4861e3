// `velmora --layout FILE`: the real binary reading another story layout. A bad file is refused
// before the data folder is opened, naming its bad entry, with the usage exit code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TestDir.h"

namespace {

using Json = nlohmann::json;

constexpr int kUsageError = 2;

ProgramResult Velmora(const std::vector<std::string>& args) { return RunProgram(VELMORA_BINARY, args); }

// Each case starts from the story kept in the source tree and makes one edit, so a refusal can
// only come from that edit.
Json BuiltinLayout() {
    std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/src/world/story/story.json");
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
}

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    // Directory iteration has no fixed order, so the names are sorted to make two listings
    // comparable. Only paths are compared, not contents.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(VelmoraLayout, ABadFileIsRefusedBeforeTheSavesAreOpened) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;  // null: no file at all
        std::string message;
    };
    // Messages use zero-based positions beside the story's own numbers. Erasing clans entry 3
    // removes clan 4, and the complaint then comes from bosses[4], which refers to it; giving
    // family[1] the number 1 clashes with entry 0.
    const Case cases[] = {
        {"unknown kind", [](Json& f) { f["tasks"][0]["kind"] = "box"; }, "tasks[0] (task 1): unknown kind \"box\""},
        {"off the island", [](Json& f) { f["bosses"][3]["at"] = {0, -1190}; },
         "bosses[3] (kBossFlyingMonster): at (0, -1190) is under water"},
        {"a missing clan", [](Json& f) { f["clans"].erase(3); },
         "bosses[4] (kBossCerebus): opens clan 4, which has no entry in clans"},
        {"a duplicate number", [](Json& f) { f["family"][1]["familyNumber"] = 1; },
         "family[1] (member 1): the same family number as entry 0"},
        {"no such file", nullptr, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const auto saves = dir.Path() / "saves";
        std::filesystem::create_directories(saves);
        // A file that is already there makes the listing non-empty, so a removed file shows up as
        // well as an added one.
        dir.WriteFile("saves/keep.txt", "mine");
        const auto before = FolderListing(saves);

        const auto layout = dir.Path() / "layout.json";
        // For the case without an edit nothing is written, and the path given to --layout does not
        // exist.
        if (c.breakIt) {
            Json file = BuiltinLayout();
            c.breakIt(file);
            std::ofstream(layout) << file.dump(2);
        }
        const ProgramResult r = Velmora({"--headless", "--seconds", "1", "--data-dir", saves.string(), "--layout", layout.string()});
        EXPECT_EQ(r.exitCode, kUsageError) << r.output;
        EXPECT_NE(r.output.find("velmora: layout " + layout.string() + ": " + c.message), std::string::npos) << r.output;
        EXPECT_EQ(FolderListing(saves), before) << "nothing of the data folder is touched";
    }
}

TEST(VelmoraLayout, AGoodFileIsPlayed) {
    TestDir dir;
    Json file = BuiltinLayout();
    file["tips"] = {"Only one tip in this story."};
    file["tasks"].erase(7);  // the last task, carried by nobody
    // This entry loses its task field together with the task erased above, so the edited story
    // stays consistent.
    file["superBosses"][5].erase("task");
    const auto layout = dir.Path() / "layout.json";
    std::ofstream(layout) << file.dump();
    const auto script = dir.WriteFile("state.script", "wait 1\nstate\n");
    const ProgramResult r = Velmora({"--headless", "--data-dir", (dir.Path() / "saves").string(), "--layout",
                                     layout.string(), "--script", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto start = r.output.find("{\"");
    ASSERT_NE(start, std::string::npos) << r.output;
    // The state is a single line of JSON, so the text from the first {" up to the next newline is
    // one whole document among the log lines.
    const Json state = Json::parse(r.output.substr(start, r.output.find('\n', start) - start));
    EXPECT_EQ(state["layout"]["tips"], 1);
    // One of eight tasks was erased, and both the layout summary and the live task list must show
    // the seven that remain.
    EXPECT_EQ(state["layout"]["tasks"], 7);
    EXPECT_EQ(state["tasks"].size(), 7u);
}
