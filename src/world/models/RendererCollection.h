#pragma once
// The two renderers a skin is applied to: the horse's body and its wings. Every other part of
// the model (neck, head, legs, the second wing, mane, tail) follows one of these two through
// the model's MaterialMirror.

#include "engine/core/Ref.h"
#include "engine/graphics/Renderer.h"
#include "world/models/MaterialCollection.h"

namespace velmora {

struct RendererCollection {
    engine::Ref<engine::Renderer> mainRenderer;   // first two material slots: body, wings
    engine::Ref<engine::Renderer> wingsRenderer;  // first two material slots: wings, body

    // Puts a skin on both (either may be gone); the parts that mirror them follow at their next sync.
    void Wear(const MaterialCollection& skin) const {
        if (engine::Renderer* body = mainRenderer.Get()) {
            body->SetMaterial(0, skin.bodyMat);
            body->SetMaterial(1, skin.wingsMat);
        }
        if (engine::Renderer* wings = wingsRenderer.Get()) {
            wings->SetMaterial(0, skin.wingsMat);
            wings->SetMaterial(1, skin.bodyMat);
        }
    }
};

}  // namespace velmora
