#pragma once
// A fallen trunk lying in the world: it knocks when the horse runs into it and rolls under
// physics while a camera sees it. Off screen its body turns kinematic, so unseen trunks do
// not roll away down a slope and cost the simulation nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace velmora {

class Trunk : public engine::Cloneable<Trunk> {
public:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Off-screen trunks hold still: kinematic while unseen.
    void ToggleRigidbodyKinematic(bool kinematic);

    // --- run-time ---
    engine::Ref<engine::AudioSource> knockSource;  // its own source; none: silent
    engine::Ref<engine::Rigidbody> body;           // its own body; none: it never moves
    engine::Ref<engine::Renderer> shownRenderer;   // the first renderer below it
    bool wasSeen = false;                          // the renderer was seen when last checked
};

}  // namespace velmora
