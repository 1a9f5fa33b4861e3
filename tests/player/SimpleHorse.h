#pragma once
// The reduced horse built for tests on any scene: a capsule on a rigid body, a model child
// whose Animation lists one clip per slot with known lengths, and short tones for its sounds.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "player/OrvSimplePlayer.h"

namespace simplehorse {

// The slots in order: idle, walk, run, attack 1, attack 0, hit, death, swim.
inline constexpr const char* kClips[] = {"Idle", "Walk", "Run", "Attack1", "Attack0", "Hit", "Death", "Swim"};
inline constexpr float kAttackLength = 1.0f;  // seconds, both attack clips
inline constexpr float kHitLength = 0.6f;     // seconds
inline constexpr float kSphereRadius = 10.0f; // metres: its provoking search

inline velmora::Orv::Player::AudioClipPtr Tone(const char* name, float seconds = 0.5f) {
    return engine::AudioClip::FromFloat(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 1,
                                        8000);
}

// The horse standing at `position` (its feet), heading `yaw` degrees; it starts next frame.
inline velmora::Orv::Player& Build(engine::Engine& engine, glm::vec3 position, float yaw = 0.0f) {
    engine::GameObject& horse = engine.CreateObject("Horse");
    horse.SetTag("Player");
    horse.transform().SetPosition(position + glm::vec3(0.0f, 0.6f, 0.0f));
    horse.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    horse.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f, engine::Axis::Z);
    auto& body = horse.AddComponent<engine::Rigidbody>();
    body.SetMass(100.0f);
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    engine::GameObject& model = engine.CreateObject("Model");
    model.transform().SetParent(&horse.transform(), false);
    auto& anim = model.AddComponent<engine::Animation>();
    for (const char* name : kClips) {
        const std::string n = name;
        const float length = n.starts_with("Attack") ? kAttackLength : n == "Hit" ? kHitLength : 1.0f;
        const engine::WrapMode wrap = n == "Idle" || n == "Walk" || n == "Run" || n == "Swim" ? engine::WrapMode::Loop
                                                                                              : engine::WrapMode::Once;
        auto clip = std::make_shared<engine::AnimationClip>(n, length, wrap);
        clip->AddPositionKey("", 0.0f, glm::vec3(0.0f));
        anim.AddClip(clip);
    }
    auto& p = horse.AddComponent<velmora::Orv::Player>();
    p.model = &model;
    p.sphereRadius = kSphereRadius;
    p.enemyLayer = engine::Layers::GetMask({"Enemy"});
    p.attackingClip = {Tone("a0"), Tone("a1"), Tone("a2")};
    p.runningClip = Tone("run", 1.0f);
    p.deathClip = Tone("death", 0.8f);
    p.startingClip = {Tone("s0"), Tone("s1"), Tone("s2")};
    return p;
}

// The clip `model` shows most (the one a cross-fade is heading for, once it is done).
inline std::string LeadingClip(engine::GameObject& model) {
    auto* anim = model.GetComponent<engine::Animation>();
    float best = 0.0f;
    std::string leader;
    for (int i = 0; anim && i < anim->GetClipCount(); ++i) {
        const engine::AnimationState* s = anim->StateAt(i);
        if (s->enabled && s->weight > best) best = s->weight, leader = s->name();
    }
    return leader;
}

}  // namespace simplehorse
