// The renderer drawing known scenes into a 320 × 240 window on llvmpipe; every check compares
// the colours of screen regions, never exact pixels.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "packages/effects/ParticlePresets.h"
#include "packages/skyclock/LightningStrike.h"
#include "packages/skyclock/SkyClock.h"
#include "engine/graphics/Fog.h"
#include "engine/graphics/ParticleEmitter.h"
#include "support/DisplayKit.h"

namespace {

using rendertest::Brightness;
using rendertest::ColorDistance;
using rendertest::MeanColor;

// The colour of a region around where `world` lands on screen, ± `half` of the screen.
glm::vec3 ColorAt(const engine::Texture& image, const engine::Camera& camera, glm::vec3 world, float half = 0.02f) {
    // The depth in v.z is not looked at, so a point hidden behind something nearer yields the
    // colour of what covers it. A test has to choose points the camera sees, unless being hidden
    // is what it checks.
    const glm::vec3 v = camera.WorldToViewportPoint(world);
    // Viewport y grows upwards while picture regions are counted from the top, hence 1 - v.y. A
    // point at v = (0.5, 0.75) with half 0.02 gives x 0.48 to 0.52 and y 0.23 to 0.27, about 13 by
    // 10 pixels of a 320 × 240 picture.
    return MeanColor(image, v.x - half, 1.0f - v.y - half, v.x + half, 1.0f - v.y + half);
}

// How far `c` lies from the colours between `a` and `b`.
float DistanceToGradient(glm::vec3 c, glm::vec3 a, glm::vec3 b) {
    // The two ends must differ: with a equal to b the division in the next step is 0 / 0.
    const glm::vec3 ab = b - a;
    // t is where c projects onto the line from a to b, clamped so that the nearest point stays
    // between the two. For a = (0, 0, 0), b = (1, 0, 0) and c = (0.5, 0.1, 0), t is 0.5 and c is
    // compared with (0.5, 0, 0); for c = (2, 0, 0), t is held at 1 and c is compared with b.
    const float t = std::clamp(glm::dot(c - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return ColorDistance(c, a + ab * t);
}

// The colour with its brightest channel at 1: the hue and saturation without the lighting.
glm::vec3 Chroma(glm::vec3 c) { return c / std::max({c.r, c.g, c.b, 1e-4f}); }

// Adds the camera lookup to the shared display fixture. Tests build their scene with KnownScene()
// first, change it through the references they hold, and read the result from the picture Frame()
// returns and from the renderer's stats.
class RenderDisplaySceneTest : public rendertest::DisplayTest {
protected:
    // Looked up at each call rather than stored, so it stays right after a test clears the engine
    // and builds the scene anew. It dereferences the result at once, so it may be called only
    // while a main camera exists.
    const engine::Camera& camera() { return *engine::Camera::Main(engine); }
};

TEST_F(RenderDisplaySceneTest, KnownSceneShowsSkyAboveTerrainBelowAndTheLitBoxInTheMiddle) {
    KnownScene();
    const engine::Texture image = Frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // Regions are fractions of the picture counted from its top left corner: y from 0 to 0.2 is
    // the top fifth, 48 of the 240 rows.
    const glm::vec3 sky = MeanColor(image, 0.0f, 0.0f, 1.0f, 0.2f);
    const glm::vec3 ground = MeanColor(image, 0.0f, 0.85f, 1.0f, 1.0f);
    const glm::vec3 boxFront = ColorAt(image, camera(), {0.0f, 1.0f, -1.0f});

    // The sky region spans many rows of a gradient, so its mean is some blend of the two sky
    // colours; any blend of them passes, not one fixed value.
    EXPECT_LT(DistanceToGradient(sky, kHorizon, kZenith), 0.06f)
        << "top of the picture should be the sky gradient, is " << sky.r << " " << sky.g << " " << sky.b;
    // Sun and ambient light change how bright a surface looks, so the lit colour cannot be
    // compared with the material's directly. Chroma divides the brightness out: (0.2, 0.4, 0.1)
    // and (0.4, 0.8, 0.2) both become (0.5, 1, 0.25).
    EXPECT_LT(ColorDistance(Chroma(ground), Chroma(glm::vec3(kGrass))), 0.15f)
        << "bottom should be grass, is " << ground.r << " " << ground.g << " " << ground.b;
    EXPECT_LT(ColorDistance(Chroma(boxFront), Chroma(glm::vec3(kBoxColor))), 0.15f)
        << "the box should be red, is " << boxFront.r << " " << boxFront.g << " " << boxFront.b;

    // Not blank: the three parts differ clearly from one another.
    EXPECT_GT(ColorDistance(sky, ground), 0.3f);
    // These use the plain colours rather than Chroma, so a picture that is one flat colour fails
    // here.
    EXPECT_GT(ColorDistance(ground, boxFront), 0.3f);
    EXPECT_GT(ColorDistance(sky, boxFront), 0.3f);
}

TEST_F(RenderDisplaySceneTest, TheSunLightsTheBoxAndItsFacesByTheirAngle) {
    engine::Light& sun = KnownScene();
    const engine::Texture lit = Frame();
    // The sun object stays in the scene at zero intensity, so ambient light is what remains. The
    // lit picture has to be taken before this.
    sun.intensity = 0.0f;
    const engine::Texture unlit = Frame();

    // Front faces the camera (-Z): the light comes in at a slant. Top faces the sky: steeper.
    const glm::vec3 frontLit = ColorAt(lit, camera(), {0.0f, 1.0f, -1.0f});
    // The same point in both pictures, with camera and box unmoved, so any difference comes from
    // the sun. Red is compared because it is the box's strong channel.
    const glm::vec3 frontUnlit = ColorAt(unlit, camera(), {0.0f, 1.0f, -1.0f});
    EXPECT_GT(frontLit.r, frontUnlit.r + 0.15f) << "the sun should brighten the box";
    EXPECT_GT(frontUnlit.r, 0.2f) << "ambient light alone still shows the box";

    // A patch of open grass to the left of the box; green is the channel to watch here.
    const glm::vec3 groundLit = ColorAt(lit, camera(), {-3.0f, 0.0f, -3.0f});
    const glm::vec3 groundUnlit = ColorAt(unlit, camera(), {-3.0f, 0.0f, -3.0f});
    EXPECT_GT(groundLit.g, groundUnlit.g + 0.2f);
}

TEST_F(RenderDisplaySceneTest, SunShadowsDarkenTheGroundBehindTheBoxOnlyWhenSwitchedOn) {
    engine::Light& sun = KnownScene();
    // Rays from here towards the sun pass through the box; from the other point they do not.
    const glm::vec3 shadowed{1.6f, 0.0f, 0.6f};
    const glm::vec3 open{-2.5f, 0.0f, -1.5f};

    struct Case {
        engine::LightShadows mode;
        bool darkens;
    };
    // None is drawn again as a case of its own, which also shows that the reference picture can be
    // repeated within 0.01.
    const Case cases[] = {
        {engine::LightShadows::None, false},
        {engine::LightShadows::Hard, true},
        {engine::LightShadows::Soft, true},
    };
    // The reference is taken without shadows, and both points are measured in it. Each mode is
    // then held against the same point's own unshadowed brightness, so the two points need not be
    // equally bright to begin with.
    sun.shadows = engine::LightShadows::None;
    const engine::Texture reference = Frame();
    const float openReference = Brightness(ColorAt(reference, camera(), open));
    const float shadowReference = Brightness(ColorAt(reference, camera(), shadowed));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        sun.shadows = c.mode;
        const engine::Texture image = Frame();
        // Both points are read from one picture: the first must darken by more than 0.12 in the
        // shadowed modes, while the second may move by no more than 0.03 in any mode.
        const float underBox = Brightness(ColorAt(image, camera(), shadowed));
        if (c.darkens) EXPECT_LT(underBox, shadowReference - 0.12f) << "the box should cast its shadow here";
        else EXPECT_NEAR(underBox, shadowReference, 0.01f);
        // Open ground stays as lit as without shadows (no shadow acne).
        EXPECT_NEAR(Brightness(ColorAt(image, camera(), open)), openReference, 0.03f);
    }
    // Read after the loop, so the count belongs to the last case, Soft. With None moved to the end
    // of the list this would check a frame drawn without shadows.
    EXPECT_GT(window.renderer().stats().shadowCasters, 0);
}

TEST_F(RenderDisplaySceneTest, SoftShadowsFadeOverAWiderEdgeThanHardOnes) {
    engine::Light& sun = KnownScene();
    // Looking straight down at the far edge of the box's shadow, close enough that the edge
    // spans many pixels.
    engine::Transform& eye = engine::Camera::Main(engine)->transform();
    eye.SetPosition({2.6f, 2.0f, 0.3f});
    // The target is 0.01 off the point right below the eye, which keeps the view direction from
    // being exactly vertical. With an up vector along y, a vertical view would leave the roll of
    // the picture undefined.
    eye.LookAt({2.6f, 0.0f, 0.31f});

    // Pixels along the screen's middle row between clearly dark and clearly lit.
    auto edgeWidth = [&](engine::LightShadows mode) {
        sun.shadows = mode;
        Frame();
        const engine::Texture image = Frame();
        std::vector<float> row;
        // One brightness per pixel along the middle row, left to right; the row has to cross the
        // shadow's edge for the width to mean anything, which the contrast check below makes sure
        // of.
        for (int x = 0; x < image.width; ++x) row.push_back(Brightness(glm::vec3(image.GetPixel(x, image.height / 2))));
        const auto [dark, lit] = std::minmax_element(row.begin(), row.end());
        EXPECT_GT(*lit - *dark, 0.15f) << "the row should cross the shadow's edge";
        // The limits lie 15% in from each end of the row's own range, so the two modes can be
        // compared even if their darkest values differ. With dark 0.2 and lit 0.6 the edge is what
        // falls strictly between 0.26 and 0.54.
        const float low = *dark + 0.15f * (*lit - *dark), high = *lit - 0.15f * (*lit - *dark);
        return std::count_if(row.begin(), row.end(), [&](float b) { return b > low && b < high; });
    };
    // Both calls look at the same edge from the same eye; nothing but the shadow mode changes
    // between them.
    const auto hard = edgeWidth(engine::LightShadows::Hard);
    const auto soft = edgeWidth(engine::LightShadows::Soft);
    // The soft edge has to be at least three pixels wider, so a difference of a pixel or two from
    // rounding does not pass as softness.
    EXPECT_GT(soft, hard + 2) << "hard " << hard << " px, soft " << soft << " px";
}

TEST_F(RenderDisplaySceneTest, RenderScaleKeepsAFullSizePictureOfTheSameScene) {
    KnownScene();
    const engine::Texture full = Frame();
    // Asks for a 160 × 120 scene. The full-size picture has to be taken before this, as the
    // request holds for the frames that follow.
    engine::Platform::Get().SetResolution(kWidth / 2, kHeight / 2, true);
    const engine::Texture half = Frame();
    // Two sizes are at play: sceneSize() is what the scene is drawn at, while the picture from
    // Frame() keeps the window's size.
    EXPECT_EQ(window.sceneSize(), glm::ivec2(kWidth / 2, kHeight / 2));
    ASSERT_EQ(half.width, kWidth);
    ASSERT_EQ(half.height, kHeight);

    struct Region {
        const char* name;
        float x0, y0, x1, y1;
    };
    const Region regions[] = {
        {"sky", 0.0f, 0.0f, 1.0f, 0.2f},
        {"ground", 0.0f, 0.85f, 1.0f, 1.0f},
        {"box", 0.47f, 0.47f, 0.53f, 0.53f},
    };
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        // Region means are compared because drawing at half size and stretching changes single
        // pixels, above all along edges, but hardly the average of an area.
        EXPECT_LT(ColorDistance(MeanColor(half, r.x0, r.y0, r.x1, r.y1), MeanColor(full, r.x0, r.y0, r.x1, r.y1)), 0.05f);
    }
}

// A scene drawn below the window's size is stretched over all of the window, whatever the
// window held before: both of its buffers are filled with magenta first.
TEST_F(RenderDisplaySceneTest, AScaledSceneFillsTheWholeWindow) {
    KnownScene();
    const engine::Texture full = Frame();
    const float scales[] = {0.5f, 0.75f};
    for (float scale : scales) {
        SCOPED_TRACE(scale);
        for (int i = 0; i < 2; ++i) {
            // Framebuffer 0 is the window's own. Without this bind the clear would go to whichever
            // framebuffer was bound last.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // Presenting after each clear moves on to the other buffer, so the second pass fills
            // that one too.
            window.Present();
        }
        window.SetRenderScale(scale);
        const engine::Texture scaled = Frame();
        ASSERT_EQ(scaled.width, kWidth);
        ASSERT_EQ(scaled.height, kHeight);
        // Shows that the scale took effect; a scene still drawn at full size would match the
        // reference below without testing any stretching.
        EXPECT_LT(window.sceneSize().x, kWidth);
        // The 36 cells cover the whole picture. At scale 0.5 the scene is 160 × 120, and
        // unstretched it would fill just a quarter of the window; the cells outside would then
        // keep their magenta. A strip left along an edge shifts the mean of its own cell far more
        // than it would the mean of the whole picture.
        constexpr int kCells = 6;
        for (int cy = 0; cy < kCells; ++cy)
            for (int cx = 0; cx < kCells; ++cx) {
                const float x0 = static_cast<float>(cx) / kCells, y0 = static_cast<float>(cy) / kCells;
                const float x1 = x0 + 1.0f / kCells, y1 = y0 + 1.0f / kCells;
                EXPECT_LT(ColorDistance(MeanColor(scaled, x0, y0, x1, y1), MeanColor(full, x0, y0, x1, y1)), 0.06f)
                    << "cell " << cx << ", " << cy << " from the top left";
            }
    }
    window.SetRenderScale(1.0f);
}

TEST_F(RenderDisplaySceneTest, RequestedSceneSizesAreClampedToAQuarterUpToTheWindow) {
    KnownScene();
    struct Case {
        glm::ivec2 requested;
        glm::ivec2 expected;
    };
    // The order matters for the last entry: a refused request keeps the size set by the case
    // before it, here 320 × 240. Put straight after the first case it would have to expect 240 ×
    // 180. The lower limit is 320 / 4 = 80 by 240 / 4 = 60.
    const Case cases[] = {
        {{240, 180}, {240, 180}},
        {{40, 30}, {80, 60}},       // a quarter of the window at least
        {{640, 480}, {320, 240}},   // never above the window
        {{0, 100}, {320, 240}},     // refused: the last good size stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested.x << " x " << c.requested.y);
        engine::Platform::Get().SetResolution(c.requested.x, c.requested.y, true);
        const engine::Texture image = Frame();
        EXPECT_EQ(window.sceneSize(), c.expected);
        EXPECT_EQ(image.width, kWidth);
        // The sky is checked as well as the sizes, so a picture of the right size but without the
        // scene in it still fails.
        EXPECT_LT(DistanceToGradient(MeanColor(image, 0.0f, 0.0f, 1.0f, 0.2f), kHorizon, kZenith), 0.06f);
    }
}

TEST_F(RenderDisplaySceneTest, FourHundredIdenticalPropsAreOneInstancedDrawAndCulledTogether) {
    KnownScene();
    // The red box is switched off so that it does not add to the exact counts below.
    box->gameObject().SetActive(false);
    // All props share this one mesh and the one material, which is what lets them be drawn
    // together; a material for each would make 400 batches.
    auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(0.3f)));
    auto material = std::make_shared<engine::Material>();
    material->baseColor = kBoxColor;
    std::vector<engine::GameObject*> props;
    for (int i = 0; i < 400; ++i) {
        engine::GameObject& o = engine.CreateObject("Prop");
        // A grid of 20 by 20: i % 20 gives x from -5 to 4.5 and the whole-number division i / 20
        // gives z from 0 to 9.5. The height 0.15 is half the prop's size, so each stands on the
        // ground. Prop 25 lands at x -2.5, z 0.5.
        o.transform().SetPosition({static_cast<float>(i % 20) * 0.5f - 5.0f, 0.15f, static_cast<float>(i / 20) * 0.5f});
        o.AddComponent<engine::Renderer>(mesh, std::vector<std::shared_ptr<engine::Material>>{material});
        props.push_back(&o);
    }
    Frame();
    const engine::RenderStats& stats = window.renderer().stats();
    EXPECT_EQ(stats.visible, 401) << "all props and the terrain are in view";
    EXPECT_EQ(stats.drawCalls, 3) << "terrain, one draw for all props, the sky";
    // 12 triangles for each box make 4800, and the terrain's 12 × 12 squares of two triangles make
    // 288, so 5088 in all.
    EXPECT_EQ(stats.triangles, 400 * 12 + 12 * 12 * 2);
    EXPECT_LE(stats.shadowDrawCalls, 2);

    // Behind the camera they are culled, but still cast shadows only where the map reaches.
    for (engine::GameObject* o : props) o->transform().Translate({0.0f, 0.0f, -40.0f}, engine::Space::World);
    // Moving by -40 puts the rows at z -40 to -30.5, behind the camera. What stays is the terrain
    // as the one visible renderer, and two draws: the terrain and the sky.
    Frame();
    EXPECT_EQ(window.renderer().stats().visible, 1);
    EXPECT_EQ(window.renderer().stats().drawCalls, 2);
}

TEST_F(RenderDisplaySceneTest, EveryRendererIsDrawnOnceHoweverFarAheadItsMemoryIsAskedFor) {
    // Thirty boxes in three rows across the view, each in a colour of its own (a batch of its
    // own), a third of them mirrored, every fifth transparent: a renderer gathered twice or
    // not at all changes the counts, and its box shows in the wrong colour or not at all.
    KnownScene();
    constexpr int kCount = 30;
    const auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(0.5f)));
    for (int i = 0; i < kCount; ++i) {
        auto material = std::make_shared<engine::Material>();
        // Red steps with i % 5 and green with i / 5, so no two of the thirty share a colour and
        // each needs its own draw. Box 7 gets red 0.4 and green 0.15.
        material->baseColor = {static_cast<float>(i % 5) * 0.2f, static_cast<float>(i / 5) * 0.15f, 0.6f, 1.0f};
        // Picks boxes 4, 9, 14, 19, 24 and 29, which puts six transparent boxes among the opaque
        // ones.
        material->transparent = i % 5 == 4;
        if (material->transparent) material->baseColor.a = 0.5f;
        engine::GameObject& o = engine.CreateObject("Column");
        // Ten columns from x -3.6 to 3.6 and three rows at heights 0.25, 0.85 and 1.45. Steps of
        // 0.8 and 0.6 are wider than the 0.5 box, so neighbours do not touch and each stays
        // visible. Box 23 stands at x -1.2, y 1.45.
        o.transform().SetPosition({static_cast<float>(i % 10) * 0.8f - 3.6f, 0.25f + static_cast<float>(i / 10) * 0.6f,
                                   -4.0f});
        // A negative scale on one axis turns the winding over, so mirrored boxes are mixed in
        // among the others: 0, 3, 6 and so on, ten in all.
        if (i % 3 == 0) o.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
        o.AddComponent<engine::Renderer>(mesh, std::vector<std::shared_ptr<engine::Material>>{material});
    }
    engine::SceneRenderer& renderer = window.renderer();
    // Zero means no looking ahead, which gives the picture and counts that the other distances
    // have to reproduce.
    renderer.prefetchAhead = 0;
    const engine::Texture reference = Frame();
    // Kept by value, so the frames drawn in the loop cannot change what they are compared with.
    const engine::RenderStats expected = renderer.stats();
    // 30 + 2 = 32 renderers in view; the sky is not one of them, but it does add a draw, which
    // makes 30 + 3 = 33 below.
    EXPECT_EQ(expected.visible, kCount + 2) << "the boxes, the red box and the terrain";
    EXPECT_EQ(expected.drawCalls, kCount + 3) << "a draw per colour, the red box, the terrain, the sky";

    // From one step ahead up to 1000, far more than the scene has renderers, so looking ahead also
    // has to stop properly at the end of the list.
    for (const int ahead : {1, 2, 3, 7, 32, 1000}) {
        SCOPED_TRACE(ahead);
        renderer.prefetchAhead = ahead;
        const engine::Texture image = Frame();
        const engine::RenderStats& stats = renderer.stats();
        EXPECT_EQ(stats.renderers, expected.renderers);
        EXPECT_EQ(stats.visible, expected.visible);
        EXPECT_EQ(stats.shadowCasters, expected.shadowCasters);
        EXPECT_EQ(stats.drawCalls, expected.drawCalls);
        EXPECT_EQ(stats.shadowDrawCalls, expected.shadowDrawCalls);
        EXPECT_EQ(stats.triangles, expected.triangles);
        EXPECT_EQ(stats.shadowTriangles, expected.shadowTriangles);
        // Here every pixel must match, not just region means: scene and camera stay the same from
        // frame to frame, so a differing pixel comes from how the renderers were gathered.
        // Anything animated added to this scene would break the comparison.
        EXPECT_TRUE(image.pixels == reference.pixels) << "the same picture as gathered without looking ahead";
    }
}

TEST_F(RenderDisplaySceneTest, AMirroredCopyOfAOneSidedMeshIsDrawnApartAndShowsItsFrontFace) {
    // One-sided squares facing the camera, all of one mesh and one material, some mirrored
    // (negative scale turns their winding over): the mirrored ones are a draw of their own,
    // drawn with the winding turned back, so every square shows and none is culled away.
    KnownScene();
    box->gameObject().SetActive(false);
    engine::Mesh square;
    engine::Mesh::Data data;
    data.positions = {{-0.6f, -0.6f, 0.0f}, {0.6f, -0.6f, 0.0f}, {0.6f, 0.6f, 0.0f}, {-0.6f, 0.6f, 0.0f}};
    data.normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
    // The first triangle runs from corner 0 to 2 to 1. The cross product of its edges (1.2, 1.2,
    // 0) and (1.2, 0, 0) is (0, 0, -1.44), so its front looks along -z, in line with the normals.
    // Swapping two indices would turn the square away from the camera.
    data.indices = {0, 2, 1, 0, 3, 2};  // counter-clockwise about -z, towards the camera
    // Set takes the data over and reports whether it accepted it; without a valid mesh the rest of
    // the test would have nothing to draw.
    ASSERT_TRUE(square.Set(std::move(data)));
    const auto mesh = std::make_shared<const engine::Mesh>(std::move(square));
    auto material = std::make_shared<engine::Material>();
    material->baseColor = {0.9f, 0.8f, 0.1f, 1.0f};
    struct Case {
        float x;
        glm::vec3 scale;
    };
    // A square is mirrored when the product of its scales is negative, whichever axis carries the
    // sign, so x and y are both tried. Two squares are unmirrored and three mirrored, alternating
    // in the order they are created.
    const Case cases[] = {{-3.0f, {1, 1, 1}}, {-1.5f, {-1, 1, 1}}, {0.0f, {1, 1, 1}}, {1.5f, {1, -1, 1}}, {3.0f, {-1, 1, 1}}};
    for (const Case& c : cases) {
        engine::GameObject& o = engine.CreateObject("Square");
        o.transform().SetPosition({c.x, 1.0f, -4.0f});
        o.transform().SetLocalScale(c.scale);
        o.AddComponent<engine::Renderer>(mesh, std::vector<std::shared_ptr<engine::Material>>{material});
    }
    const engine::Texture image = Frame();
    // Two draws for five squares, whatever their order: those with the same winding are gathered
    // into one, which with the terrain and the sky makes four.
    EXPECT_EQ(window.renderer().stats().drawCalls, 4) << "the terrain, the squares as drawn and mirrored, the sky";
    const glm::vec3 grass = ColorAt(image, camera(), {0.0f, 0.0f, -6.0f});  // below the squares
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // A smaller region than usual, 0.01 to each side, to stay well inside the square.
        const glm::vec3 seen = ColorAt(image, camera(), {c.x, 1.0f, -4.0f}, 0.01f);
        EXPECT_LT(ColorDistance(Chroma(seen), Chroma(glm::vec3(material->baseColor))), 0.2f);
        // The plain colours are compared here as well, since a culled square would show what lies
        // behind it.
        EXPECT_GT(ColorDistance(seen, grass), 0.2f) << "the square, not the ground behind it";
    }
}

TEST_F(RenderDisplaySceneTest, TransparentSurfacesBlendNearestOnTopWhateverTheirOrder) {
    struct Case {
        const char* name;
        bool nearFirst;
    };
    const Case cases[] = {{"near made first", true}, {"far made first", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty engine; otherwise the panes of the first case would still
        // stand in the second.
        engine.Clear();
        KnownScene();
        const glm::vec4 nearColor{0.1f, 0.2f, 1.0f, 0.7f};
        const glm::vec4 farColor{0.1f, 1.0f, 0.1f, 0.7f};
        const auto make = [&](glm::vec4 color, float z) {
            std::shared_ptr<engine::Material> m;
            // AddMesh hands the material back through its last argument, so that it can be made
            // transparent before the first frame is drawn.
            AddMesh("Glass", engine::Mesh::Box({3.0f, 3.0f, 0.05f}), color, {0.0f, 1.0f, z}, &m);
            m->transparent = true;
        };
        // The calls differ only in the order the panes are created; their places and colours are
        // the same, so both cases must give the same result.
        if (c.nearFirst) {
            make(nearColor, -4.0f);
            make(farColor, -2.5f);
        } else {
            make(farColor, -2.5f);
            make(nearColor, -4.0f);
        }
        const glm::vec3 seen = ColorAt(Frame(), camera(), {0.0f, 1.0f, -4.0f});
        // With plain alpha blending, before lighting and leaving out the background, the near pane
        // on top gives blue 0.7 + 0.3 × 0.07 = 0.72 and green 0.14 + 0.3 × 0.7 = 0.35. Blended the
        // wrong way round it would be blue 0.28 and green 0.74, so the check tells the two orders
        // apart.
        EXPECT_GT(seen.b, seen.g + 0.1f) << "the near blue pane should dominate, seen " << seen.r << " " << seen.g
                                         << " " << seen.b;
    }
}

TEST_F(RenderDisplaySceneTest, PointLightsBrightenWhatIsInTheirRangeOnly) {
    engine::Light& sun = KnownScene();
    sun.intensity = 0.0f;
    // With the sun off and a weak ambient light, the lamp is what can change the face's
    // brightness, and there is room left for it to show.
    engine::RenderSettings::Of(engine).ambient = glm::vec3(0.1f);
    const glm::vec3 front{0.0f, 1.0f, -1.0f};
    const float dark = Brightness(ColorAt(Frame(), camera(), front));

    engine::GameObject& lamp = engine.CreateObject("Lamp");
    engine::Light& light = lamp.AddComponent<engine::Light>(engine::LightType::Point);
    light.color = glm::vec3(1.0f);
    light.intensity = 3.0f;
    light.range = 4.0f;
    struct Case {
        const char* name;
        glm::vec3 position;
        bool brightens;
    };
    // The face is at z -1 and the range is 4. The first lamp is 2 away, the second 7. The third is
    // 4 away, right at the end of the range, and stands behind a face that looks along -z, so its
    // light could not reach the front anyway.
    const Case cases[] = {
        {"two metres in front", {0.0f, 1.0f, -3.0f}, true},
        {"beyond its range", {0.0f, 1.0f, -8.0f}, false},
        {"behind the box", {0.0f, 1.0f, 3.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lamp.transform().SetPosition(c.position);
        const float seen = Brightness(ColorAt(Frame(), camera(), front));
        if (c.brightens) EXPECT_GT(seen, dark + 0.15f);
        else EXPECT_NEAR(seen, dark, 0.02f);
    }
    // The lamp still stands behind the box from the last case, where it gave no light before being
    // switched off either.
    lamp.SetActive(false);
    EXPECT_NEAR(Brightness(ColorAt(Frame(), camera(), front)), dark, 0.02f) << "a disabled light gives nothing";
}

TEST_F(RenderDisplaySceneTest, FogFadesByDistanceExponentiallyAndTheNewestFogWins) {
    KnownScene();
    const glm::vec3 boxFront{0.0f, 1.0f, -1.0f};
    const glm::vec3 clear = ColorAt(Frame(), camera(), boxFront);
    // The straight-line distance from the eye to the measured point, which is what the expected
    // fog is worked out from.
    const float distance = glm::length(boxFront - camera().transform().position());

    const glm::vec3 outdoor{0.8f, 0.3f, 0.8f};
    // Created with density 0 and kept by reference, so the loop can thicken the same fog from
    // frame to frame.
    engine::Fog& fog = engine.CreateObject("Outdoor fog").AddComponent<engine::Fog>(outdoor, 0.0f);
    for (float density : {0.02f, 0.1f, 0.4f}) {
        SCOPED_TRACE(density);
        fog.density = density;
        // The share of the clear colour that is left is exp(-density × distance). At a distance of
        // 10, density 0.1 leaves e^-1, about 37%, and the fog's colour makes up the other 63%.
        const glm::vec3 expected = glm::mix(outdoor, clear, std::exp(-density * distance));
        EXPECT_LT(ColorDistance(ColorAt(Frame(), camera(), boxFront), expected), 0.04f);
    }

    const glm::vec3 cave{0.05f, 0.05f, 0.05f};
    engine::GameObject& caveFog = engine.CreateObject("Cave fog");
    // Added while the outdoor fog is still active, so two fogs compete. At density 0.4 and a
    // distance of 10 less than 2% of the clear colour is left, so the result can be compared with
    // the fog's colour itself.
    caveFog.AddComponent<engine::Fog>(cave, 0.4f);
    EXPECT_LT(ColorDistance(ColorAt(Frame(), camera(), boxFront), cave), 0.05f) << "the cave's fog came last";
    caveFog.SetActive(false);
    // The outdoor fog still has the loop's last density, 0.4, and so hides the box almost
    // entirely. A thinner last value in the loop would make this comparison fail.
    EXPECT_LT(ColorDistance(ColorAt(Frame(), camera(), boxFront), outdoor), 0.05f) << "out of the cave again";
}

TEST_F(RenderDisplaySceneTest, LightningFlashBrightensTheFrameWhileItLasts) {
    KnownScene();
    packages::LightningStrike& strike = engine.CreateObject("Lightning").AddComponent<packages::LightningStrike>();
    strike.transform().SetPosition({30.0f, 0.0f, 60.0f});
    // The whole picture is averaged because the flash lights the scene in general; the bolt's own
    // place on screen does not matter.
    const float before = Brightness(MeanColor(Frame(), 0.0f, 0.0f, 1.0f, 1.0f));
    strike.Strike(1.5f);
    const engine::Texture flashing = Frame();
    // Makes sure the flash is still going after that frame; otherwise the brightness check would
    // say nothing about it.
    ASSERT_GT(strike.flashIntensity(), 0.0f);
    EXPECT_GT(Brightness(MeanColor(flashing, 0.0f, 0.0f, 1.0f, 1.0f)), before + 0.1f);
    // Frame() also moves the engine's time on, so these thirty frames let the flash run out. The
    // intensity must then be exactly 0, not merely small.
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(strike.flashIntensity(), 0.0f);
    EXPECT_NEAR(Brightness(MeanColor(Frame(), 0.0f, 0.0f, 1.0f, 1.0f)), before, 0.01f);
}

TEST_F(RenderDisplaySceneTest, TheSkyAndSunFollowTheSkyClock) {
    KnownScene();
    packages::SkyClock& sky = engine.CreateObject("Sky").AddComponent<packages::SkyClock>();
    // The clock is stopped so that drawing a frame does not move it off the hour set for the case.
    sky.progressTime = false;
    struct Case {
        float hour;
        bool day;
    };
    // Noon has to come first: it fills noonSky and noonBox, which the midnight case is measured
    // against. The other way round, midnight would be compared with zero.
    const Case cases[] = {{12.0f, true}, {0.0f, false}};
    float noonSky = 0.0f, noonBox = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        sky.SetHour(c.hour);
        const engine::Texture image = Frame();
        const glm::vec3 top = MeanColor(image, 0.0f, 0.0f, 1.0f, 0.2f);
        const float box = Brightness(ColorAt(image, camera(), {0.0f, 1.0f, -1.0f}));
        if (c.day) {
            const packages::SkyClock::SkyColors colors = sky.SkyColor();
            // The expected colours are asked of the clock itself after setting the hour, so this
            // checks that the drawn sky follows it, not which colours it picks.
            EXPECT_LT(DistanceToGradient(top, colors.horizon, colors.zenith), 0.06f);
            noonSky = Brightness(top);
            noonBox = box;
        } else {
            // Night is judged against the noon picture rather than by fixed values: the sky below
            // 30% of its noon brightness, the box below 60%.
            EXPECT_LT(Brightness(top), noonSky * 0.3f);
            EXPECT_LT(box, noonBox * 0.6f);
        }
    }
}

TEST_F(RenderDisplaySceneTest, ChangedMeshesAreUploadedAgainAndTexturesAreDrawnUpright) {
    KnownScene();
    box->gameObject().SetActive(false);
    // Held through a pointer to a non-const mesh, so the test can change it later while the
    // renderer keeps using the same object.
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(2.0f), {0.9f, 0.1f, 0.1f, 1.0f}));
    engine::Renderer& r = AddMesh("Changing", engine::Mesh(), glm::vec4(1.0f), {0.0f, 1.0f, 0.0f});
    r.SetMesh(mesh);
    const glm::vec3 front{0.0f, 1.0f, -1.0f};
    EXPECT_GT(ColorAt(Frame(), camera(), front).r, 0.3f);

    // The colours change in place and the renderer is not told, so the change has to be noticed
    // from the mesh itself. A copy looked up by the pointer alone would go on showing red.
    mesh->SetColors(std::vector<glm::vec4>(mesh->vertexCount(), glm::vec4(0.1f, 0.1f, 0.9f, 1.0f)));
    const glm::vec3 recoloured = ColorAt(Frame(), camera(), front);
    EXPECT_GT(recoloured.b, recoloured.r + 0.2f) << "the new colours should show";

    // A texture red in its top row, blue in its bottom row, on a white box.
    mesh->SetColors(std::vector<glm::vec4>(mesh->vertexCount(), glm::vec4(1.0f)));
    // Solid fills both rows with blue, then the pixel at row 0, the top one, is turned red. With
    // the rows different, a texture drawn upside down shows at once.
    auto texture = std::make_shared<engine::Texture>(engine::Texture::Solid(1, 2, {0.0f, 0.0f, 1.0f, 1.0f}));
    texture->SetPixel(0, 0, {1.0f, 0.0f, 0.0f, 1.0f});
    r.material(0)->texture = texture;
    const engine::Texture image = Frame();
    // The face reaches from y 0 to y 2 and the rows meet at y 1. The points at 1.7 and 0.3 lie
    // well away from that line, where filtering could mix red and blue.
    const glm::vec3 upper = ColorAt(image, camera(), {0.0f, 1.7f, -1.0f}, 0.01f);
    const glm::vec3 lower = ColorAt(image, camera(), {0.0f, 0.3f, -1.0f}, 0.01f);
    EXPECT_GT(upper.r, upper.b + 0.2f) << "the image's top row belongs at the top of the face";
    EXPECT_GT(lower.b, lower.r + 0.2f);
}

TEST_F(RenderDisplaySceneTest, TexturedAndPlainMaterialsInOneFrameEachShowTheirOwnColour) {
    // A row of boxes whose materials alternate between a plain colour and a texture of
    // another colour on a white base: drawn in one pass, each box shows its own hue, so
    // switching between the plain and the textured drawing keeps every material's colours.
    KnownScene();
    box->gameObject().SetActive(false);
    struct Case {
        glm::vec4 color;  // the base colour, or the texture's with a white base
        bool textured;
    };
    // Plain and textured take turns, and neighbours differ in hue, so a texture or base colour
    // left over from the box drawn before would show as the wrong hue.
    const Case cases[] = {
        {{0.9f, 0.1f, 0.1f, 1.0f}, false}, {{0.1f, 0.9f, 0.1f, 1.0f}, true},  {{0.1f, 0.1f, 0.9f, 1.0f}, false},
        {{0.9f, 0.9f, 0.1f, 1.0f}, true},  {{0.1f, 0.9f, 0.9f, 1.0f}, false}, {{0.9f, 0.1f, 0.9f, 1.0f}, true},
    };
    const auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(glm::vec3(0.8f)));
    std::vector<glm::vec3> spots;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto material = std::make_shared<engine::Material>();
        // Just one of the two is set: a textured material keeps its default base colour, a plain
        // one has no texture.
        if (cases[i].textured) material->texture = std::make_shared<engine::Texture>(engine::Texture::Solid(2, 2, cases[i].color));
        else material->baseColor = cases[i].color;
        engine::GameObject& o = engine.CreateObject("Swatch");
        // Centres from x -3 to 3 in steps of 1.2; boxes 0.8 wide leave gaps of 0.4 between them.
        const glm::vec3 at{static_cast<float>(i) * 1.2f - 3.0f, 1.0f, -4.0f};
        o.transform().SetPosition(at);
        o.AddComponent<engine::Renderer>(mesh, std::vector<std::shared_ptr<engine::Material>>{material});
        spots.push_back(at - glm::vec3(0.0f, 0.0f, 0.4f));  // the face towards the camera
    }
    const engine::Texture image = Frame();
    // The boxes share one mesh, but each has its own material, so nothing is merged: 6 + 2 = 8.
    EXPECT_EQ(window.renderer().stats().drawCalls, static_cast<int>(std::size(cases)) + 2) << "a draw each, terrain, sky";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 seen = Chroma(ColorAt(image, camera(), spots[i], 0.01f));
        EXPECT_LT(ColorDistance(seen, Chroma(glm::vec3(cases[i].color))), 0.25f)
            << "seen " << seen.r << " " << seen.g << " " << seen.b;
    }
}

TEST_F(RenderDisplaySceneTest, ParticleEffectsShowWhilePlayingAndGoWhenHidden) {
    KnownScene();
    // Half a unit above the emitter, where the flames are expected to pass; a wider region than
    // usual evens out the gaps between particles.
    const glm::vec3 spot{0.0f, 1.5f, -3.0f};
    const float plain = Brightness(ColorAt(Frame(), camera(), spot, 0.04f));
    engine::GameObject& fire = engine.CreateObject("Fire");
    fire.transform().SetPosition({0.0f, 1.0f, -3.0f});
    fire.AddComponent<engine::ParticleEmitter>(packages::ParticlePresets::Settings(packages::ParticlePreset::Fire));
    engine::Texture image;
    // The emitter needs time to fill up, so the last of thirty frames is the one measured.
    for (int i = 0; i < 30; ++i) image = Frame();
    EXPECT_GT(window.renderer().stats().particles, 10);
    EXPECT_GT(Brightness(ColorAt(image, camera(), spot, 0.04f)), plain + 0.05f) << "fire adds light";
    fire.SetActive(false);
    EXPECT_NEAR(Brightness(ColorAt(Frame(), camera(), spot, 0.04f)), plain, 0.01f);
    // Hiding the object takes its particles out of the drawing at once, without waiting for the
    // living ones to run out.
    EXPECT_EQ(window.renderer().stats().particles, 0);
}

TEST_F(RenderDisplaySceneTest, EveryEffectShowsOnScreenWhilePlaying) {
    KnownScene();
    const engine::Texture plain = Frame();
    // The share of pixels the effect changed visibly.
    auto changed = [&plain](const engine::Texture& image) {
        // Counts pixels rather than averaging the picture, since a small effect would hardly move
        // the mean. A pixel counts once its colour differs by more than 0.02 from the same pixel
        // of the plain picture.
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (ColorDistance(glm::vec3(image.GetPixel(x, y)), glm::vec3(plain.GetPixel(x, y))) > 0.02f) ++n;
        return static_cast<float>(n) / static_cast<float>(image.width * image.height);
    };
    struct Case {
        packages::ParticlePreset preset;
        glm::vec3 position;
        int frames;  // how long it has been playing when looked at
    };
    const Case cases[] = {
        {packages::ParticlePreset::Rain, {0.0f, 0.0f, 0.0f}, 90},  // drops take 0.7 s to fall into view
        {packages::ParticlePreset::Fire, {-2.0f, 0.5f, -3.0f}, 20},
        {packages::ParticlePreset::Explosion, {2.0f, 1.0f, -3.0f}, 4},
        {packages::ParticlePreset::Thunderbolt, {-3.0f, 0.0f, 2.0f}, 4},
        {packages::ParticlePreset::FloorGlow, {-2.0f, 0.05f, -4.0f}, 20},
        {packages::ParticlePreset::Hearts, {2.0f, 1.0f, -4.0f}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        engine::GameObject& effect = engine.CreateObject("Effect");
        effect.transform().SetPosition(c.position);
        effect.AddComponent<engine::ParticleEmitter>(packages::ParticlePresets::Settings(c.preset));
        engine::Texture image;
        // Each effect is looked at after its own number of frames, and the last picture is the one
        // compared.
        for (int i = 0; i < c.frames; ++i) image = Frame();
        EXPECT_GT(window.renderer().stats().particles, 0);
        // Of 320 × 240 = 76800 pixels, 0.001 means at least 77 have to change; the limit of 0.0001
        // further down allows 7 at most.
        EXPECT_GT(changed(image), 0.001f) << "the effect should show";
        // The effect is removed before the next frame, so its particles can neither count as left
        // behind nor add to the next case.
        engine.DestroyImmediate(effect);
        EXPECT_LT(changed(Frame()), 0.0001f) << "and leave nothing behind";
    }
}

TEST_F(RenderDisplaySceneTest, WithoutAMainCameraTheFrameIsTheHorizonColour) {
    // KnownScene() is left out on purpose of the test, as it would bring a camera; camera() must
    // not be called here either.
    auto& settings = engine::RenderSettings::Of(engine);
    settings.skyHorizon = kHorizon;
    // Gives the renderer something it could draw, so the count of 0 draws shows that terrain and
    // sky are both skipped, not that the scene was empty.
    AddTerrain();
    const engine::Texture image = Frame();
    EXPECT_LT(ColorDistance(MeanColor(image, 0.0f, 0.0f, 1.0f, 1.0f), kHorizon), 0.01f);
    EXPECT_EQ(window.renderer().stats().drawCalls, 0);
}

}  // namespace
