/*
 * Passes the object's visibility reports to ShowFlare, which switches the object of the flare
 * found by Start; a report arriving before Start finds flareRef empty and changes nothing.
 */
#include "player/FlareDisabler.h"

#include "engine/core/GameObject.h"

namespace velmora {

void FlareDisabler::Start() { flareRef.Reset(GetComponentInChildren<engine::LensFlare>(true)); }

void FlareDisabler::OnBecameVisible() { ShowFlare(true); }

void FlareDisabler::OnBecameInvisible() { ShowFlare(false); }

void FlareDisabler::ShowFlare(bool shown) {
    if (engine::LensFlare* flare = flareRef.Get()) flare->gameObject().SetActive(shown);
}

}  // namespace velmora
