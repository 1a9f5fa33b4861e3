#pragma once
// A real physics world on a manual clock, with builders for the usual test scenery and a
// component that writes down every contact report its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

// Writes "<own name> <event> <other collider's object name>" for each report.
class ContactRecorder : public engine::Cloneable<ContactRecorder> {
public:
    explicit ContactRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnCollisionEnter(const engine::Collision& c) override {
        last = c;
        lastTag = c.tag ? *c.tag : "(none)";
        last.tag = nullptr;  // valid only during the call
        Write("enter", c);
    }
    void OnCollisionExit(const engine::Collision& c) override { Write("exit", c); }
    void OnTriggerEnter(engine::Collider& other) override { Write("trigger-enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Write("trigger-stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("trigger-exit", other); }

    engine::Collision last;  // the latest OnCollisionEnter
    std::string lastTag;     // its tag

private:
    void Write(const char* what, const engine::Collision& c) {
        const engine::Collider* other = c.collider.Get();
        log_->push_back(gameObject().name() + " " + what + " " + (other ? other->gameObject().name() : "(gone)"));
    }
    void Write(const char* what, engine::Collider& other) {
        log_->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
    std::vector<std::string>* log_;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine(clock) {
        engine::Layers::ResetToDefaults();
        // Named in the slots the game uses, for the tests that filter by layer.
        engine::Layers::SetName(8, "Enemy");
        engine::Layers::SetName(9, "EnemyDead");
        engine::Layers::SetName(13, "Effects");
    }
    ~PhysicsTest() override {
        engine.Clear();
        engine::Layers::ResetToDefaults();
    }

    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Of(engine); }

    // One engine frame of exactly one physics step per call.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(0.02);
            engine.Frame();
        }
    }

    // A static box; by default the ground, its top at y = 0.
    engine::GameObject& StaticBox(const std::string& name, const glm::vec3& center = {0.0f, -0.5f, 0.0f},
                                  const glm::vec3& size = {100.0f, 1.0f, 100.0f}) {
        engine::GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(center);
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }

    // A dynamic unit box with its centre at `center`.
    engine::GameObject& DynamicBox(const std::string& name, const glm::vec3& center,
                                   const glm::vec3& size = glm::vec3(1.0f)) {
        engine::GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(center);
        o.AddComponent<engine::Rigidbody>();
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log)
            if (l == line) ++n;
        return n;
    }

    engine::ManualClock clock;
    engine::Engine engine;
    std::vector<std::string> log;
};
