#pragma once
// The real gameplay scene with family members built by the game's own builder at places given
// relative to the horse (x to its right, y ahead of it), their homes likewise. A member's
// records (found, lost) are written before it is built, as an earlier run would have left them.

#include <gtest/gtest.h>

#include "data/Controller.h"
#include "enemies/CreatureFixture.h"
#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "family/FamilyBuilder.h"
#include "family/FamilyMember.h"
#include "world/story/StoryLayout.h"

class FamilyFixture : public CreatureFixture {
public:
    struct Member {
        int number = 1;
        glm::vec2 at{0.0f, 10.0f};     // where it waits (or stands, when found): right, ahead
        glm::vec2 home{0.0f, -15.0f};  // its home spot
        bool found = false;
        bool lost = false;
        float speed = 10.0f;           // metres per second
    };

    FamilyMember& Build(const Member& m) {
        if (m.found) Controller::UnlockFamilyMember(m.number);
        if (m.lost) Controller::KillFamilyMember(m.number);
        FamilySite site;
        site.familyNumber = m.number;
        const glm::vec3 p = Beside(m.at);
        site.waiting.xz = {p.x, p.z};
        site.speed = m.speed;
        site.canFly = false;
        Spot home;
        home.position = Beside(m.home);
        FamilyMember& member =
            FamilyBuilder::BuildMember(engine, GameplayScene::Models(), nullptr, *GameplayScene::Layout(), site, home);
        horse().familyMembers[static_cast<std::size_t>(m.number - 1)] = engine::Ref<FamilyMember>(member);
        Frame();  // it starts
        return member;
    }

    // The clip weighing most in the member's blend (the one faded to, once the fade is done).
    static std::string Clip(FamilyMember& member) {
        engine::Animation* anim = member.model->GetComponent<engine::Animation>();
        std::string best;
        float most = 0.0f;
        for (const std::string& name : member.animations)
            if (const engine::AnimationState* s = anim->State(name); s && s->enabled && s->weight > most)
                best = name, most = s->weight;
        return best;
    }

    static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
};
