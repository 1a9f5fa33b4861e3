#pragma once
// The body plans the creatures are built on, with the joint names CreatureClips animates: a
// four-legged body (one to three heads) and a two-legged one. Sizes are metres before the
// root scale. Every part is drawn in vertex colours (the Plain role), so a boss build with
// its own colours makes its own meshes (the key prefix `kind` tells them apart) while
// sharing the clips of its ordinary kind, whose joints it keeps. Meshes are cached under
// "<kind>.<part>".

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "world/models/MeshBuilder.h"
#include "world/models/ModelAssets.h"
#include "world/models/ModelRecipe.h"

namespace velmora {

class CreatureRigs {
public:
    using Shape = std::function<void(MeshBuilder&)>;

    struct Quadruped {
        std::string kind;                          // mesh key prefix
        glm::vec3 body{0.3f, 0.3f, 0.6f};          // barrel radii
        float upperLeg = 0.4f, lowerLeg = 0.4f;    // leg piece lengths
        float legRadius = 0.07f;
        float legX = 0.18f, legFrontZ = 0.45f, legHindZ = -0.45f;
        glm::vec3 neck{0.0f, 0.35f, 0.3f};         // from the withers to the poll
        float neckRadius = 0.12f;
        glm::vec3 head{0.14f, 0.14f, 0.18f};       // skull half sizes
        float snout = 0.2f;                        // length of the muzzle in front of the skull
        float tail = 0.35f;                        // length
        float tailRadius = 0.05f;
        glm::vec4 coat{0.6f, 0.45f, 0.3f, 1.0f};
        glm::vec4 belly{0.8f, 0.7f, 0.55f, 1.0f};  // underside, muzzle, inner ears
        glm::vec4 eye{0.05f, 0.04f, 0.04f, 1.0f};
        glm::vec4 paw{0.25f, 0.2f, 0.18f, 1.0f};   // hooves or claws
        glm::vec4 nose{0.1f, 0.08f, 0.08f, 1.0f};
        float ears = 0.1f;                         // ear length; 0 for none
        bool claws = false;                        // claws (beasts of prey) rather than hooves
        bool teeth = false;                        // fangs along the jaw
        int heads = 1;                             // 1 or 3
    };
    // Joint indices of a built plan (-1 where there is none).
    struct Joints {
        int body = -1, neck = -1, head = -1, jaw = -1, tail = -1;
        int sideNecks[2] = {-1, -1}, sideHeads[2] = {-1, -1};
        int legs[4] = {-1, -1, -1, -1};  // upper legs: FL, FR, BL, BR (or L, R for two legs)
        int arms[2] = {-1, -1};          // forearms: L, R
    };

    struct Biped {
        std::string kind;
        glm::vec3 body{0.2f, 0.22f, 0.4f};       // torso radii, lying along Z
        float pitch = 0.0f;                      // torso tilt, degrees nose up
        float upperLeg = 0.35f, lowerLeg = 0.4f;
        float legRadius = 0.08f, legX = 0.14f;
        glm::vec3 neck{0.0f, 0.2f, 0.25f};
        float neckRadius = 0.08f;
        glm::vec3 head{0.1f, 0.1f, 0.14f};
        float snout = 0.18f;
        float tail = 0.7f, tailRadius = 0.12f;
        float arm = 0.18f, armRadius = 0.035f;   // each arm piece
        glm::vec4 coat{0.4f, 0.6f, 0.3f, 1.0f};
        glm::vec4 belly{0.8f, 0.8f, 0.6f, 1.0f};
        glm::vec4 eye{0.05f, 0.04f, 0.04f, 1.0f};
        glm::vec4 claw{0.9f, 0.88f, 0.8f, 1.0f};
        bool teeth = true;
    };

    // --- Operations --------------------------------------------------------------------
    static Joints AddQuadruped(ModelAssets& assets, ModelRecipe& recipe, const Quadruped& spec);
    static Joints AddBiped(ModelAssets& assets, ModelRecipe& recipe, const Biped& spec);
    // A joint clips never key (horns, manes, crowns, auras), so boss builds share the clips.
    static int AddExtra(ModelAssets& assets, ModelRecipe& recipe, const char* name, int parent, const glm::vec3& at,
                        const std::string& key, const Shape& shape, MaterialRole role = MaterialRole::Plain,
                        const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    // Eyes on both sides of a head, given the +X one.
    static void Eyes(MeshBuilder& m, const glm::vec3& at, float size, const glm::vec4& color);
    // White eyes a little larger than the ordinary ones of a head of half sizes `head`, drawn
    // over them with the Glow material.
    static void GlowEyes(MeshBuilder& m, const glm::vec3& head);
    // A ring of spikes or points, for crowns and collars.
    static void Crown(MeshBuilder& m, float radius, float height, int points, const glm::vec4& band, const glm::vec4& jewel);
};

}  // namespace velmora
