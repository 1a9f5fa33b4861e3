#include "family/Trunk.h"

#include "data/Controller.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

void Trunk::Start() {
    knockSource.Reset(GetComponent<engine::AudioSource>());
    body.Reset(GetComponent<engine::Rigidbody>());
    shownRenderer.Reset(GetComponentInChildren<engine::Renderer>(true));
    wasSeen = shownRenderer && shownRenderer->isVisible();
    ToggleRigidbodyKinematic(!wasSeen);
}

// The renderer sits on a child part of the model, so its visibility is read here rather than
// reported to this object.
void Trunk::Update() {
    const bool seen = shownRenderer && shownRenderer->isVisible();
    if (seen == wasSeen) return;
    wasSeen = seen;
    ToggleRigidbodyKinematic(!seen);
}

void Trunk::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.tag || *collision.tag != "Player") return;
    engine::AudioSource* source = knockSource.Get();
    if (!source) return;
    source->SetVolume(Controller::GetSFXValue());
    source->Play();
}

void Trunk::ToggleRigidbodyKinematic(bool kinematic) {
    if (engine::Rigidbody* b = body.Get()) b->SetKinematic(kinematic);
}

}  // namespace velmora
