/*
 * Drives a list of fog objects together and stores no flag of its own, reading the state back from
 * the objects.
 */
#include "enemies/CaveArea.h"

#include "engine/core/GameObject.h"

namespace velmora {

void CaveArea::Start() { EnableFogEffect(false); }

void CaveArea::EnableFogEffect(bool enable) {
    for (const auto& fog : innerFogEffects)
        if (engine::GameObject* object = fog.Get(); object && object->activeSelf() != enable) object->SetActive(enable);
}

// An empty list reads as off.
bool CaveArea::IsFogOn() const {
    for (const auto& fog : innerFogEffects)
        if (const engine::GameObject* object = fog.Get(); object && object->activeSelf()) return true;
    return false;
}

}  // namespace velmora
