// The clips every model carries: at the positions the game plays them by, with the names the
// creatures are set up with, lengths that fit the game's timings, and motion in every clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animation.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "world/models/ModelKit.h"

using namespace velmora;

namespace {

using engine::WrapMode;

// Builds models from the kit into the test's own engine and offers helpers to pick them by
// category and to record their pose.
class ModelClips : public EngineFixture {
protected:
    // One kit serves all tests of this class, so recipes need not be grown again for each; the
    // fixed seed 7 keeps the models the same from run to run.
    static ModelKit& Kit() {
        static ModelKit kit(7);
        return kit;
    }
    engine::Animation& AnimationOf(ModelId id) {
        engine::GameObject& model = Kit().Build(engine, id);
        auto* animation = model.GetComponent<engine::Animation>();
        EXPECT_NE(animation, nullptr) << ModelCatalog::Find(id)->key << " has no animation component";
        return *animation;
    }
    // Selects by category, so a model added to the catalogue in one of these groups is checked
    // without touching the tests.
    static std::vector<ModelId> Ids(std::initializer_list<ModelCategory> categories) {
        std::vector<ModelId> ids;
        for (const auto& e : ModelCatalog::All())
            if (std::find(categories.begin(), categories.end(), e.category) != categories.end()) ids.push_back(e.id);
        return ids;
    }
    // Every local pose below `root`, depth first.
    static std::vector<glm::mat4> Pose(engine::Transform& root) {
        std::vector<glm::mat4> out;
        for (int i = 0; i < root.childCount(); ++i) {
            engine::Transform* c = root.GetChild(i);
            // These are world matrices, so a bone that turns also changes the entries of the bones
            // below it. The order depends only on the hierarchy, so two poses of one model can be
            // compared entry by entry.
            out.push_back(c->localToWorldMatrix());
            const std::vector<glm::mat4> below = Pose(*c);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }
};

// What is expected of the clip at one position; both length limits are themselves allowed.
struct Slot {
    int position;
    WrapMode mode;
    float minLength, maxLength;  // seconds
};

TEST_F(ModelClips, TheHorseHasItsElevenSlotsInOrder) {
    const Slot slots[] = {{0, WrapMode::Loop, 0.5f, 5.0f},  {1, WrapMode::Loop, 0.5f, 2.0f},  {2, WrapMode::Loop, 0.3f, 1.5f},
                          {3, WrapMode::Once, 0.8f, 1.2f},  {4, WrapMode::Once, 0.8f, 1.2f},  {5, WrapMode::Once, 0.2f, 0.8f},
                          {6, WrapMode::Once, 1.3f, 1.7f},  {7, WrapMode::Loop, 0.5f, 3.0f},  {8, WrapMode::Loop, 0.5f, 2.0f},
                          {9, WrapMode::Loop, 0.5f, 5.0f},  {10, WrapMode::Once, 0.8f, 3.0f}};
    engine::Animation& animation = AnimationOf(ModelId::Horse);
    // The count is exact because the horse's clips are played by position: an extra or lost clip
    // in the middle would shift those after it.
    ASSERT_EQ(animation.GetClipCount(), 11);
    for (const Slot& s : slots) {
        const auto clip = animation.ClipAt(s.position);
        ASSERT_TRUE(clip) << "slot " << s.position;
        EXPECT_EQ(clip->wrapMode(), s.mode) << "slot " << s.position;
        EXPECT_GE(clip->length(), s.minLength) << "slot " << s.position;
        EXPECT_LE(clip->length(), s.maxLength) << "slot " << s.position;
    }
    // Ties a name to a position: the third entry of the order must be the run, the same place as
    // the short looping slot 2 above.
    EXPECT_EQ(Kit().ClipOrder(ModelId::Horse)[2], "Run");
}

TEST_F(ModelClips, FamilyMembersAndYoungHaveIdleWalkRunFightAndDyingAtTheirPositions) {
    // Position 3 loops here, while for the horse it plays once. Positions 4 and 5 are left
    // unchecked.
    const Slot slots[] = {{0, WrapMode::Loop, 0.5f, 5.0f},
                          {1, WrapMode::Loop, 0.5f, 2.0f},
                          {2, WrapMode::Loop, 0.3f, 1.5f},
                          {3, WrapMode::Loop, 0.5f, 5.0f},
                          {6, WrapMode::Once, 1.3f, 1.7f}};
    for (ModelId id : Ids({ModelCategory::Family, ModelCategory::Young})) {
        engine::Animation& animation = AnimationOf(id);
        // The highest position checked is 6, so at least seven clips must exist before the loop
        // reads them.
        ASSERT_GE(animation.GetClipCount(), 7) << ModelCatalog::Find(id)->key;
        for (const Slot& s : slots) {
            const auto clip = animation.ClipAt(s.position);
            EXPECT_EQ(clip->wrapMode(), s.mode) << ModelCatalog::Find(id)->key << " slot " << s.position;
            EXPECT_GE(clip->length(), s.minLength) << ModelCatalog::Find(id)->key << " slot " << s.position;
            EXPECT_LE(clip->length(), s.maxLength) << ModelCatalog::Find(id)->key << " slot " << s.position;
        }
    }
}

TEST_F(ModelClips, EveryCreatureHasTheClipsItsSettingsName) {
    for (ModelId id : Ids({ModelCategory::Creature, ModelCategory::Clan, ModelCategory::Boss, ModelCategory::SuperBoss})) {
        const char* key = ModelCatalog::Find(id)->key;
        const CreatureClipNames& names = Kit().ClipNames(id);
        ASSERT_FALSE(names.empty()) << key;
        engine::Animation& animation = AnimationOf(id);
        // Looks a clip up by the name in the creature's settings. A missing one is reported and
        // comes back empty, so the callers skip its length checks and the remaining names are
        // still examined.
        auto clip = [&](const std::string& name) {
            const engine::AnimationState* state = animation.State(name);
            EXPECT_NE(state, nullptr) << key << " has no clip '" << name << "'";
            return state ? state->clip() : nullptr;
        };
        // Stops the test unless there are exactly two idles; the loop below then checks each of
        // them.
        ASSERT_EQ(names.idleAnimName.size(), 2u) << key;
        for (const std::string& idle : names.idleAnimName)
            if (auto c = clip(idle)) {
                EXPECT_GT(c->length(), 0.0f) << key << " " << idle;
            }
        if (auto c = clip(names.runningAnimName)) {
            EXPECT_GT(c->length(), 0.0f) << key;
        }
        if (auto c = clip(names.attackAnimName)) {
            EXPECT_GE(c->length(), 0.8f) << key;
            EXPECT_LE(c->length(), 1.2f) << key;
        }
        if (auto c = clip(names.deathAnimName)) {
            EXPECT_EQ(c->wrapMode(), WrapMode::Once) << key;
            // Allows 1.3 to 1.7 seconds, the same range as the dying clip of the family and the
            // young.
            EXPECT_NEAR(c->length(), 1.5f, 0.2f) << key;
        }
        // The special attack and the swim are optional: no name means the creature has none, but a
        // name that is given must lead to a real clip.
        if (!names.specialAttackName.empty()) {
            if (auto c = clip(names.specialAttackName)) {
                EXPECT_GE(c->length(), 0.8f) << key;
                EXPECT_LE(c->length(), 1.2f) << key;
            }
        }
        if (!names.swimAnimName.empty()) {
            if (auto c = clip(names.swimAnimName)) {
                EXPECT_EQ(c->wrapMode(), WrapMode::Loop) << key;
            }
        }
    }
}

TEST_F(ModelClips, CastersHaveASpecialAttackAndAPointTheirEffectsLeaveFrom) {
    const ModelId casters[] = {ModelId::DarkLord,          ModelId::Elemental,           ModelId::PlantMonster,
                               ModelId::FlyingMonster,     ModelId::BossDarkLord,        ModelId::BossElemental,
                               ModelId::BossPlantMonster,  ModelId::BossFlyingMonster,   ModelId::SuperBossDarkLord,
                               ModelId::SuperBossElemental, ModelId::SuperBossPlantMonster, ModelId::SuperBossFlyingMonster};
    for (ModelId id : casters) {
        EXPECT_FALSE(Kit().ClipNames(id).specialAttackName.empty()) << ModelCatalog::Find(id)->key;
        engine::GameObject& model = Kit().Build(engine, id);
        // Effects need a place to start from, so a special attack without this part in the built
        // model would be incomplete.
        EXPECT_NE(ModelKit::FindPart(model, "EffectOrigin"), nullptr) << ModelCatalog::Find(id)->key;
    }
    // The opposite cases: the stag has clip names but no special attack, and the horse has no
    // names at all, because its clips are reached by position.
    EXPECT_TRUE(Kit().ClipNames(ModelId::Stag).specialAttackName.empty());
    EXPECT_TRUE(Kit().ClipNames(ModelId::Horse).empty());
}

// A clip that keys every bone at rest and nothing else would pass the checks above: sampling
// each clip part way through must move the model away from its first frame.
TEST_F(ModelClips, EveryClipOfEveryModelMovesSomething) {
    for (const auto& e : ModelCatalog::All()) {
        engine::GameObject& model = Kit().Build(engine, e.id);
        auto* animation = model.GetComponent<engine::Animation>();
        // Models without an animation component have nothing to sample and are passed over.
        if (!animation) continue;
        // Keeps the component from starting a clip of its own, so the pose comes from the state
        // sampled below.
        animation->playAutomatically = false;
        for (int i = 0; i < animation->GetClipCount(); ++i) {
            engine::AnimationState* state = animation->StateAt(i);
            EXPECT_GT(state->length(), 0.0f) << e.key << " " << state->name();
            // Play makes this state the one that Sample applies; the time is then set by hand, so
            // no frames have to run.
            animation->Play(state->name());
            state->SetNormalizedTime(0.0f);
            animation->Sample();
            const std::vector<glm::mat4> first = Pose(model.transform());
            float largest = 0.0f;
            // Several moments are tried because a clip may pass through its first pose again part
            // way. The end is left out, as a looping clip returns to its start there.
            for (float f : {0.1f, 0.25f, 0.4f, 0.6f}) {
                state->SetNormalizedTime(f);
                animation->Sample();
                const std::vector<glm::mat4> later = Pose(model.transform());
                for (std::size_t k = 0; k < first.size(); ++k)
                    for (int c = 0; c < 4; ++c) largest = std::max(largest, glm::length(later[k][c] - first[k][c]));
            }
            // Holds the largest distance between matching matrix columns over all bones and
            // moments. The columns carry both the axes and the position, so turning, scaling or
            // shifting one bone is enough.
            EXPECT_GT(largest, 1e-3f) << e.key << " clip " << state->name() << " does not move";
        }
        // Removed at once because no frame runs here; otherwise the models of the whole catalogue
        // would pile up in the engine.
        engine.DestroyImmediate(model);
    }
}

}  // namespace
