// Every model drawn alone in a 160 × 160 window on llvmpipe, framed by its rest bounds: it
// must cover a fair share of the picture in colours unlike the sky, which catches meshes that
// are inside out (culled away), empty, unlit or drawn with an unseen material. With
// VELMORA_GALLERY set to a file name the pictures are also laid out on one contact sheet PNG
// (VELMORA_GALLERY_CLIP picks the clip shown, by position, sampled half way; default: rest).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "support/DisplayKit.h"
#include "world/models/ModelKit.h"

using namespace velmora;

namespace {

class ModelsRenderTest : public rendertest::DisplayTest {
protected:
    static constexpr int kCell = 160;

    void SetUp() override {
        RENDER_REQUIRE_DISPLAY();
        engine::WindowOptions options;
        options.width = kCell;
        options.height = kCell;
        options.vsync = false;
        options.resizable = false;
        options.title = "Velmora models";
        ASSERT_EQ(window.Open(options), "");
        auto& settings = engine::RenderSettings::Of(engine);
        settings.skyZenith = kZenith;
        settings.skyHorizon = kHorizon;
        engine::GameObject& sunObject = engine.CreateObject("Sun");
        engine::Light& sun = sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
        sunObject.transform().SetForward(glm::normalize(glm::vec3(-0.4f, -1.0f, 0.7f)));
        sun.intensity = 0.9f;
    }
};

TEST_F(ModelsRenderTest, EveryModelShowsUpInItsOwnFrame) {
    ModelKit kit(7);
    const char* gallery = std::getenv("VELMORA_GALLERY");
    const char* clipEnv = std::getenv("VELMORA_GALLERY_CLIP");
    const int clipIndex = clipEnv ? std::atoi(clipEnv) : -1;
    const int columns = 10;
    const int rows = (kModelCount + columns - 1) / columns;
    engine::Texture sheet = engine::Texture::Solid(columns * kCell, rows * kCell, glm::vec4(0, 0, 0, 1));

    for (int i = 0; i < kModelCount; ++i) {
        const auto id = static_cast<ModelId>(i);
        const char* name = ModelCatalog::Find(id)->key;
        const engine::Aabb box = kit.RestBounds(id);
        const float radius = std::max(glm::length(box.extents()), 0.05f);
        engine::GameObject& camera = AddCamera(box.center() + glm::normalize(glm::vec3(0.8f, 0.45f, 1.0f)) * radius * 2.6f,
                                               box.center());
        camera.GetComponent<engine::Camera>()->SetClipPlanes(radius * 0.05f, radius * 10.0f);
        engine::GameObject& model = kit.Build(engine, id);
        if (clipIndex >= 0)
            if (auto* animation = model.GetComponent<engine::Animation>(); animation && clipIndex < animation->GetClipCount()) {
                animation->playAutomatically = false;
                engine::AnimationState* state = animation->StateAt(clipIndex);
                animation->Play(state->name());
                state->SetNormalizedTime(0.5f);
                animation->Sample();
            }
        const engine::Texture picture = Frame();

        int covered = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const float v = static_cast<float>(y) / static_cast<float>(picture.height);
                const glm::vec3 sky = glm::mix(kZenith, kHorizon, v);
                if (rendertest::ColorDistance(glm::vec3(picture.GetPixel(x, y)), sky) > 0.12f) ++covered;
                if (gallery)
                    sheet.SetPixel((i % columns) * kCell + x, (i / columns) * kCell + y, picture.GetPixel(x, y));
            }
        EXPECT_GT(covered, picture.width * picture.height / 25) << name << " barely shows: " << covered << " pixels";

        engine.Destroy(model);
        engine.Destroy(camera);
        Frame();
    }
    if (gallery) {
        std::string error;
        EXPECT_TRUE(engine::Screenshot::SavePng(sheet, gallery, &error)) << error;
    }
}

// Far away a creature's parts draw their simpler meshes. The detail bias (what the lower
// quality levels turn down) stands in for distance here: at the smallest bias the model, seen
// close, draws its coarsest parts, which must still show the same shape; at a middle distance
// a lower bias draws fewer triangles than a higher one.
TEST_F(ModelsRenderTest, SimplerPartsKeepTheShapeAndTheDetailBiasMovesTheirDistance) {
    ModelKit kit(7);
    const ModelId ids[] = {ModelId::Horse, ModelId::Stag, ModelId::Compsagnathus, ModelId::Mantis, ModelId::ClanLeader1};
    engine::DetailSettings& detail = engine::RenderSettings::Of(engine).detail;
    for (ModelId id : ids) {
        SCOPED_TRACE(ModelCatalog::Find(id)->key);
        const engine::Aabb box = kit.RestBounds(id);
        const float radius = std::max(glm::length(box.extents()), 0.05f);
        const glm::vec3 direction = glm::normalize(glm::vec3(0.8f, 0.45f, 1.0f));
        engine::GameObject& camera = AddCamera(box.center() + direction * radius * 2.6f, box.center());
        camera.GetComponent<engine::Camera>()->SetClipPlanes(radius * 0.05f, radius * 400.0f);
        engine::GameObject& model = kit.Build(engine, id);
        auto drawAt = [&](float distance, float bias) {
            camera.transform().SetPosition(box.center() + direction * radius * distance);
            detail.lodBias = bias;
            Frame();  // each renderer settles on its level (hysteresis)
            return Frame();
        };
        auto covered = [](const engine::Texture& picture) {
            int n = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const glm::vec3 sky = glm::mix(kZenith, kHorizon, static_cast<float>(y) / static_cast<float>(picture.height));
                    if (rendertest::ColorDistance(glm::vec3(picture.GetPixel(x, y)), sky) > 0.12f) ++n;
                }
            return n;
        };
        const int fullCover = covered(drawAt(2.6f, 1000.0f));
        const engine::RenderStats full = window.renderer().stats();
        EXPECT_EQ(full.simplified, 0);
        drawAt(2.6f, 1.0f);
        EXPECT_GE(window.renderer().stats().triangles, full.triangles * 0.8) << "close up only small parts are simpler";
        const int coarseCover = covered(drawAt(2.6f, 0.001f));
        const engine::RenderStats coarse = window.renderer().stats();
        EXPECT_GT(coarse.simplified, 0);
        EXPECT_LT(coarse.triangles * 2, full.triangles);
        EXPECT_NEAR(coarseCover, fullCover, fullCover * 0.25) << "the simpler parts should cover about the same";

        drawAt(8.0f, 1.0f);
        const int highBias = window.renderer().stats().triangles;
        drawAt(8.0f, 0.35f);
        EXPECT_LT(window.renderer().stats().triangles, highBias);

        detail.lodBias = 1.0f;
        engine.Destroy(model);
        engine.Destroy(camera);
        Frame();
    }
}

}  // namespace
