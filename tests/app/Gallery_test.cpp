// The model gallery of the real `velmora` program: one PNG per model, each of them a picture
// of something (not a blank sky), and a clear refusal when the pictures cannot be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TestDir.h"
#include "support/DisplayKit.h"
#include "support/Picture.h"
#include "support/RunProgram.h"
#include "world/models/ModelCatalog.h"

using namespace velmora;

namespace {

// The mean colour of the picture's middle third, where the model stands.
std::vector<double> MiddleMean(const Picture& p) {
    std::vector<double> sum(3, 0.0);
    int n = 0;
    for (int y = p.height / 3; y < 2 * p.height / 3; ++y)
        for (int x = p.width / 3; x < 2 * p.width / 3; ++x) {
            for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + c];
            ++n;
        }
    for (double& s : sum) s /= std::max(n, 1);
    return sum;
}

ProgramResult Velmora(const std::vector<std::string>& args) { return RunWindowedProgram(VELMORA_BINARY, args); }

class GalleryProgram : public ::testing::Test {
protected:
    void SetUp() override { RENDER_REQUIRE_DISPLAY(); }
    TestDir dir;
};

TEST_F(GalleryProgram, WritesOnePictureOfEveryModel) {
    const std::filesystem::path out = dir.Path() / "gallery";
    const ProgramResult run = Velmora({"--gallery", "--screenshot", out.string(), "--width", "320", "--height", "240", "--seed", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::vector<double>> middles;
    for (const auto& e : ModelCatalog::All()) {
        const std::filesystem::path file = out / (std::string(e.key) + ".png");
        const std::optional<Picture> picture = LoadPicture(file);
        ASSERT_TRUE(picture) << "no readable picture of " << e.key << " at " << file;
        EXPECT_EQ(picture->width, 320);
        EXPECT_EQ(picture->height, 240);
        // Sky, turntable, the model's colours and its name: a blank or sky-only frame has a few.
        EXPECT_GE(ColourCount(*picture), 8) << e.key << " looks blank";
        middles.push_back(MiddleMean(*picture));
    }
    // Each picture shows its own model, not the same frame over and over.
    int distinct = 0;
    for (std::size_t i = 1; i < middles.size(); ++i) {
        double d = 0.0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(middles[i][static_cast<std::size_t>(c)] - middles[i - 1][static_cast<std::size_t>(c)]));
        if (d > 1.0) ++distinct;
    }
    EXPECT_GT(distinct, static_cast<int>(middles.size()) * 3 / 4);
}

TEST_F(GalleryProgram, TheTurntablePlaysEachModelsClipsInTurnThenMovesOn) {
    // The horse has eleven clips of about a second or more, each held at least 2.5 s: in 60 s
    // the gallery must have gone through all of them and on to the next models.
    const ProgramResult run = Velmora({"--gallery", "--seconds", "60", "--width", "320", "--height", "240"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int models = 0, clips = 0;
    const std::size_t at = run.output.find("the gallery showed");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "the gallery showed %d models and %d clips", &models, &clips), 2) << run.output;
    EXPECT_GE(models, 2);
    EXPECT_LE(models, 6) << "models go by too fast to see their clips";
    EXPECT_GE(clips, 11 + models - 1);
}

TEST_F(GalleryProgram, SaysSoWhenThePictureFolderCannotBeMade) {
    const std::filesystem::path blocker = dir.Path() / "taken";
    std::ofstream(blocker) << "a file, not a folder";
    const ProgramResult run = Velmora({"--gallery", "--screenshot", blocker.string(), "--width", "320", "--height", "240"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot make the folder"), std::string::npos) << run.output;
}

}  // namespace
