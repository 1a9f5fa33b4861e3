/*
 * Keeps one process-wide table with a name and a collision bitmask for each layer. Name lookups
 * scan the table from index 0, while the collision calls read or change bits of the masks. Nothing
 * here locks, so a call that changes the table must not overlap another call.
 */
#include "engine/core/Layers.h"

namespace engine {

namespace {
struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<LayerMask, Layers::kCount> collides;  // bit b of entry a: layers a and b collide
    LayerTable() { Reset(); }
    void Reset() {
        names.fill(std::string());
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";  // the game names the others (SetName)
        collides.fill(kAllLayers);
    }
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

const std::string kNoName;
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Table().names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return kNoName;
    return Table().names[static_cast<std::size_t>(layer)];
}

// Duplicate names are accepted; NameToLayer then finds the lowest index.
bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    Table().names[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name gives -1, which Bit turns into 0, so it adds nothing. "Default" and "Ignore
    // Raycast" give 1 | 4 = 5.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& t = Table().collides;
    if (collide) {
        // Both entries change together, because Collide reads only entry a.
        t[static_cast<std::size_t>(a)] |= Bit(b);
        t[static_cast<std::size_t>(b)] |= Bit(a);
    } else {
        t[static_cast<std::size_t>(a)] &= ~Bit(b);
        t[static_cast<std::size_t>(b)] &= ~Bit(a);
    }
}

bool Layers::Collide(int a, int b) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (Table().collides[static_cast<std::size_t>(a)] & Bit(b)) != 0;
}

LayerMask Layers::CollisionMask(int layer) {
    if (layer < 0 || layer >= kCount) return 0;
    return Table().collides[static_cast<std::size_t>(layer)];
}

void Layers::ResetToDefaults() { Table().Reset(); }

}  // namespace engine
