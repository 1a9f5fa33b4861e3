#pragma once
// The two renderers a skin is applied to: the horse's body and its wings. Every other part of
// the model (neck, head, legs, the second wing, mane, tail) follows one of these two through
// the model's MaterialMirror.

#include "engine/core/Ref.h"
#include "engine/graphics/Renderer.h"

namespace velmora {

struct RendererCollection {
    engine::Ref<engine::Renderer> mainRenderer;   // first two material slots: body, wings
    engine::Ref<engine::Renderer> wingsRenderer;  // first two material slots: wings, body
};

}  // namespace velmora
