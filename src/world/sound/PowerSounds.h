#pragma once
// The horse's powers and their effects: thrown balls, the explosion, the lightning strike,
// invincibility and healing. Mono at the Synth's rate, not yet normalised.

#include <vector>

#include "world/sound/Synth.h"

namespace velmora {

class PowerSounds {
public:
    static std::vector<float> Fireball(Synth& synth);     // a roaring, crackling flame thrown
    static std::vector<float> HealingBall(Synth& synth);  // an airy whoosh with rising chimes
    static std::vector<float> Explosion(Synth& synth);    // boom, blast and falling debris
    static std::vector<float> Lightning(Synth& synth);    // an electric buzz, a crack, a rumble
    static std::vector<float> Invincibility(Synth& synth);      // a swelling chord climbing an octave
    static std::vector<float> InvincibilityGlow(Synth& synth);  // a shimmering hum, ~3.6 s
    static std::vector<float> HealthRecharge(Synth& synth);     // a soft upward glide and chimes
    static std::vector<float> Heart(Synth& synth);              // a heartbeat and a warm chime
};

}  // namespace velmora
