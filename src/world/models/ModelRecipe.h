#pragma once
// How one model is put together: its joints (the child objects clips move), the mesh and the
// material role of each, its clips in the game's slot order, its colliders and effects. A
// recipe is built once per model kind and instantiated any number of times; the meshes and
// clips it points at are shared by every copy.
//
// Joint 0 is the model's root (path ""); every other joint hangs below an earlier one and is
// found by its path of names joined by '/', exactly as an animation track names it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/graphics/LodChain.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/ParticleEmitter.h"
#include "packages/effects/ParticlePresets.h"
#include "world/models/CreatureClipNames.h"

namespace velmora {

// Which material a part is drawn with.
enum class MaterialRole : std::uint8_t {
    Body,   // the coat: a skin's body material (horse kinds), else the kind's body material
    Wings,  // wings, mane and tail hair: a skin's wings material, else the kind's second one
    Plain,  // vertex colours under the kind's tint
    Glow,   // vertex colours that give off light (eyes, runes, crystals)
    Flame,  // see-through light (fire, auras, magic balls)
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule };

class ModelRecipe {
public:
    struct Joint {
        std::string name;
        int parent = -1;                 // index of the parent joint; -1 for the root
        std::string path;                // below the root; "" for the root
        glm::vec3 position{0.0f};        // local rest pose
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::shared_ptr<const engine::Mesh> mesh;  // none: an empty pivot or marker
        std::shared_ptr<const engine::LodChain> lods;  // simpler meshes for far away; null: mesh everywhere
        MaterialRole role = MaterialRole::Plain;
        bool active = true;              // false: the child starts switched off (a burst shown later)
        bool castShadows = true;
        bool keyed = true;               // clips hold it at rest when they do not move it (bones)
        bool keyedScale = false;         // some clip scales it, so every clip keys its scale
        bool inBounds = true;            // counts towards the body collider (wings and auras do not)
    };
    // The colours of the material roles.
    struct Look {
        glm::vec4 body{1.0f};                         // Body parts, when not dressed in a skin
        glm::vec4 wings{1.0f};                        // Wings parts, likewise
        glm::vec4 tint{1.0f};                         // Plain parts: multiplies the vertex colours
        glm::vec4 glow{1.0f, 0.8f, 0.3f, 1.0f};       // Glow parts: colour and light given off
        glm::vec4 flame{1.0f, 0.55f, 0.15f, 0.75f};   // Flame parts: colour, opacity and light
        bool skinned = false;                         // Body and Wings come from the horse skin table
        int skin = 0;                                 // the skin worn when none is asked for
    };
    struct Collider {
        int joint = 0;                   // the object it sits on
        ColliderShape shape = ColliderShape::Box;
        glm::vec3 center{0.0f};          // joint-local, before the joint's scale
        glm::vec3 size{1.0f};            // box: edge lengths; sphere: x is the radius; capsule: x radius, y height
        int axis = 1;                    // capsule direction: 0 X, 1 Y, 2 Z
        bool trigger = false;
        bool enabled = true;             // false: the game switches it on (a thrown ball)
    };
    struct Emitter {
        int joint = 0;
        packages::ParticlePreset preset = packages::ParticlePreset::Fire;
        float size = 1.0f;               // scales the preset's particle sizes, speeds and radius
        glm::vec4 tint{1.0f};            // multiplies the preset's colours
    };
    struct Clip {
        std::string name;                // the name the animation component lists it under
        std::shared_ptr<const engine::AnimationClip> clip;
    };

    // --- Lifecycle ---------------------------------------------------------------------
    // Starts with the root joint named `rootName` at the origin, scaled by `rootScale`.
    ModelRecipe(std::string rootName, float rootScale = 1.0f);

    // --- Building ----------------------------------------------------------------------
    // Adds a joint below `parent` at a rest pose (Euler degrees, applied Z, X, Y); returns its index.
    int Add(std::string name, int parent, const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
            std::shared_ptr<const engine::Mesh> mesh = nullptr, MaterialRole role = MaterialRole::Plain);
    void SetMesh(int joint, std::shared_ptr<const engine::Mesh> mesh, MaterialRole role);
    void AddCollider(const Collider& collider) { colliders_.push_back(collider); }
    void AddEmitter(const Emitter& emitter) { emitters_.push_back(emitter); }
    void AddClip(std::string name, std::shared_ptr<const engine::AnimationClip> clip);

    // --- Reading -----------------------------------------------------------------------
    const std::vector<Joint>& joints() const { return joints_; }
    Joint& joint(int index) { return joints_[static_cast<std::size_t>(index)]; }
    const Joint& joint(int index) const { return joints_[static_cast<std::size_t>(index)]; }
    // Index of the joint at `path`; -1 when there is none.
    int Find(std::string_view path) const;
    const std::vector<Collider>& colliders() const { return colliders_; }
    const std::vector<Emitter>& emitters() const { return emitters_; }
    const std::vector<Clip>& clips() const { return clips_; }
    // The rest pose of joint `index` relative to the root (root scale left out).
    glm::mat4 RootFromJoint(int index) const;

    // --- Fields ------------------------------------------------------------------------
    int mainRenderer = -1;   // joint of the body renderer (RendererCollection.mainRenderer); -1 for none
    int wingsRenderer = -1;  // joint of the wings renderer; -1 for none
    Look look;
    CreatureClipNames clipNames;  // the Enemy settings of a creature; empty for other models
    bool modelCollider = false;   // the model itself carries a box collider around its body (the horse)
    std::string tag;              // the root's scene tag ("Log", "Book", ...); "" leaves "Untagged"

private:
    std::vector<Joint> joints_;
    std::vector<Collider> colliders_;
    std::vector<Emitter> emitters_;
    std::vector<Clip> clips_;
};

}  // namespace velmora
