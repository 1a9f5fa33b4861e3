#pragma once
// What a horse's melee strikes and provokes: a creature component implements this next to
// being a Component, and the horse finds it on the objects its sphere searches return.

namespace velmora {

class MeleeTarget {
public:
    virtual ~MeleeTarget() = default;
    virtual bool IsAlive() const = 0;                // not dead: can still be hit
    virtual bool IsMate() const = 0;                 // a mate is never provoked
    virtual void ApplyDamage(int playerDamage) = 0;  // health points
    virtual bool CanProvoke() const = 0;
    virtual void Provoked(bool isForced) = 0;
    virtual void SetSafe(bool isSafe) = 0;           // false: the creature is no longer left alone
};

}  // namespace velmora
