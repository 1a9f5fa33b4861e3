/*
 * Measures how a source's place relative to the listener shapes the rendered sound: its level over
 * distance, and its balance between left and right. Tests put a listener and a source into the
 * scene, run two frames so that new positions take effect, and then listen. Gain wraps that
 * sequence for a single source and returns a relative level, with the scene's listener left to the
 * caller. The last two tests cover sound that ignores position: flat sources and stereo clips.
 */
#include "AudioTestKit.h"

#include <optional>

using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using namespace audiotest;

namespace {

class AudioSpatialTest : public AudioFixture {
protected:
    // Level of a 3D source at `at` relative to the tone's own level (0.5 peak: RMS 0.3536).
    double Gain(const glm::vec3& at, float blend = 1.0f) {
        // Uses a new source for each call and destroys it afterwards, so calls can follow one
        // another without their sounds mixing. Any listener must already be in the scene.
        GameObject& o = engine.CreateObject("speaker");
        o.transform().SetPosition(at);
        AudioSource& source = SourceOn(o, tone);
        source.SetLoop(true);
        source.SetSpatialBlend(blend);
        source.SetMinDistance(1.0f);
        source.SetMaxDistance(10.0f);
        source.Play();
        Step(2);
        const double level = Listen(6).total();
        engine.DestroyImmediate(o);
        // A sine of peak 0.5 has an RMS of 0.5 / sqrt(2) = 0.3536, so a source heard at full level
        // gives 1.
        return level / (0.5 / std::sqrt(2.0));
    }

    std::shared_ptr<const engine::AudioClip> tone = Tone(440, 1.0);
};

TEST_F(AudioSpatialTest, LinearRollOffBetweenMinAndMaxDistance) {
    struct Case {
        const char* name;
        std::optional<glm::vec3> listener;  // none: no listener object at all
        glm::vec3 source;
        float blend;
        double gain;
    };
    // Sources straight to the listener's right, so the whole level lands on one side.
    const std::vector<Case> cases = {
        {"inside min distance", glm::vec3(0), {0.5f, 0, 0}, 1.0f, 1.0},
        {"at min distance", glm::vec3(0), {1, 0, 0}, 1.0f, 1.0},
        {"halfway", glm::vec3(0), {5.5f, 0, 0}, 1.0f, 0.5},
        {"at max distance", glm::vec3(0), {10, 0, 0}, 1.0f, 0.0},
        {"beyond max distance", glm::vec3(0), {25, 0, 0}, 1.0f, 0.0},
        {"no listener: heard from the origin", std::nullopt, {5.5f, 0, 0}, 1.0f, 0.5},
        {"listener moved next to the source", glm::vec3(100, 0, 0), {100.5f, 0, 0}, 1.0f, 1.0},
        {"listener moved halfway off", glm::vec3(100, 0, 0), {105.5f, 0, 0}, 1.0f, 0.5},
        {"listener moved away from the source", glm::vec3(100, 0, 0), {0.5f, 0, 0}, 1.0f, 0.0},
        {"half blend beyond max distance", glm::vec3(0), {25, 0, 0}, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* listener = nullptr;
        if (c.listener) {
            listener = &engine.CreateObject("camera");
            listener->transform().SetPosition(*c.listener);
            listener->AddComponent<AudioListener>();
        }
        EXPECT_NEAR(Gain(c.source, c.blend), c.gain, 0.02);
        // A listener left behind would still be there in the next case, next to that case's own or
        // where none is wanted.
        if (listener) engine.DestroyImmediate(*listener);
    }
}

// Moves the listener and the source in turn while one looped sound keeps playing, so each change
// has to reach the device without a restart.
TEST_F(AudioSpatialTest, ListenerFollowsItsObjectEveryFrame) {
    GameObject& camera = engine.CreateObject("camera");
    camera.AddComponent<AudioListener>();
    GameObject& o = engine.CreateObject("speaker");
    o.transform().SetPosition({5.5f, 0, 0});
    AudioSource& source = SourceOn(o, tone);
    source.SetLoop(true);
    source.SetSpatialBlend(1.0f);
    source.SetMaxDistance(10.0f);
    source.Play();
    Step(2);
    // The level at 5.5 units is the reference for the checks below.
    const double near = Listen(6).total();
    // This puts 25.5 units between the two, well beyond the max distance of 10.
    camera.transform().SetPosition({-20, 0, 0});
    Step(2);
    EXPECT_LT(Listen(6).total(), 1e-4);
    camera.transform().SetPosition({0, 0, 0});
    o.transform().SetPosition({0.5f, 0, 0});  // the source follows its object too
    Step(2);
    EXPECT_GT(Listen(6).total(), 1.5 * near);
    camera.GetComponent<AudioListener>()->SetEnabled(false);
    // The source is again 5.5 units from the origin, now on the other side; the total level does
    // not depend on the side.
    o.transform().SetPosition({-5.5f, 0, 0});
    Step(2);
    EXPECT_NEAR(Listen(6).total(), near, 0.02 * near);  // a disabled listener leaves the origin
}

TEST_F(AudioSpatialTest, SoundsComeFromTheirSideOfTheListener) {
    struct Case {
        const char* name;
        float listenerYaw;  // degrees about +Y
        glm::vec3 source;
        int side;  // +1 right louder, -1 left louder, 0 even
    };
    // An unturned listener has +X on its right. A yaw of 180 swaps the sides, and a yaw of 90
    // makes it face +X, which puts +Z on its left.
    const std::vector<Case> cases = {
        {"to the right", 0, {3, 0, 0}, +1},
        {"to the left", 0, {-3, 0, 0}, -1},
        {"to the right of a listener turned around", 180, {3, 0, 0}, -1},
        {"ahead of a listener turned right", 90, {3, 0, 0}, 0},
        {"to the left of a listener turned right", 90, {0, 0, 3}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& camera = engine.CreateObject("camera");
        camera.transform().SetEulerAngles({0, c.listenerYaw, 0});
        camera.AddComponent<AudioListener>();
        GameObject& o = engine.CreateObject("speaker");
        o.transform().SetPosition(c.source);
        AudioSource& source = SourceOn(o, tone);
        source.SetLoop(true);
        source.SetSpatialBlend(1.0f);
        source.Play();
        Step(2);
        const Levels heard = Listen(6);
        // Makes sure there is sound at all; in silence the even case would pass with zero on both
        // sides.
        ASSERT_GT(heard.total(), 0.1);
        if (c.side > 0) {
            EXPECT_GT(heard.right, 3 * heard.left);
        }
        if (c.side < 0) {
            EXPECT_GT(heard.left, 3 * heard.right);
        }
        // A source straight ahead must reach both sides alike, within 5 % of the total.
        if (c.side == 0) {
            EXPECT_NEAR(heard.left, heard.right, 0.05 * heard.total());
        }
        engine.DestroyImmediate(o);
        engine.DestroyImmediate(camera);
    }
}

TEST_F(AudioSpatialTest, FlatSourcesIgnoreDistanceAndDirection) {
    GameObject& camera = engine.CreateObject("camera");
    camera.AddComponent<AudioListener>();
    const double close = Gain({0.1f, 0, 0}, 0.0f);
    // More than 1000 units away, where Gain's max distance of 10 would silence a spatial source.
    const double far = Gain({1000, 0, 300}, 0.0f);
    EXPECT_GT(close, 0.5);
    EXPECT_NEAR(far, close, 0.01);

    // The spatial blend is not set here, and the sound must still be even although the source sits
    // 50 units to the right.
    GameObject& o = engine.CreateObject("speaker");
    o.transform().SetPosition({50, 0, 0});
    AudioSource& source = SourceOn(o, tone);
    source.Play();
    Step(2);
    const Levels heard = Listen(6);
    EXPECT_NEAR(heard.left, heard.right, 1e-3);
}

// Even at full spatial blend a stereo clip is neither panned nor faded: the 440 Hz tone stays on
// channel 0 and the 1000 Hz tone on channel 1.
TEST_F(AudioSpatialTest, StereoClipsPlayAsRecordedAtAnyDistance) {
    GameObject& o = engine.CreateObject("speaker");
    o.transform().SetPosition({-50, 0, 0});  // far beyond max distance, on the left
    AudioSource& source = SourceOn(o, StereoTones(440, 1000, 1.0));
    source.SetSpatialBlend(1.0f);
    source.SetMaxDistance(10.0f);
    source.Play();
    Step(30);
    const auto& r = audio->rendered();
    // The 30 frames render 0.5 s, and this window stays inside it, clear of the start and the end.
    const std::size_t from = At(0.1), to = At(0.45);
    EXPECT_GT(ToneAmplitude(r, 0, from, to, 440), 0.3);
    EXPECT_LT(ToneAmplitude(r, 0, from, to, 1000), 0.01);
    EXPECT_GT(ToneAmplitude(r, 1, from, to, 1000), 0.3);
    EXPECT_LT(ToneAmplitude(r, 1, from, to, 440), 0.01);
}

}  // namespace
