/*
 * Holds the table of colour schemes and turns it into materials, one for the coat and one for the
 * wings of each scheme, in table order.
 */
#include "world/models/HorseSkins.h"

#include "world/models/Palette.h"

namespace velmora {

const std::vector<HorseSkins::Scheme>& HorseSkins::Schemes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Skins go by number, so reordering would recolour the clan horses.
    static const std::vector<Scheme> schemes{
        {"Pearl", Palette::Hex(0xf2eee8), Palette::Hex(0x9fd3ff)},     // white coat, sky-blue wings
        {"Midnight", Palette::Hex(0x2e3150), Palette::Hex(0x9b6bff)},  // blue-black, violet
        {"Chestnut", Palette::Hex(0x9a5a2e), Palette::Hex(0xf4c04e)},  // chestnut, gold
        {"Rose", Palette::Hex(0xe9b0c4), Palette::Hex(0xfffaf4)},      // rose, white
        {"Storm", Palette::Hex(0x7d8794), Palette::Hex(0x33c1b0)},     // dapple grey, teal
        {"Ember", Palette::Hex(0x3b231d), Palette::Hex(0xff6a2b)},     // dark brown, flame orange
    };
    return schemes;
}

std::vector<MaterialCollection> HorseSkins::Make(ModelAssets& assets) {
    std::vector<MaterialCollection> out;
    for (const Scheme& s : Schemes()) {
        const std::string base = std::string("Skin.") + s.name;
        out.push_back({assets.Material(base + ".Body", s.body), assets.Material(base + ".Wings", s.wings)});
    }
    return out;
}

}  // namespace velmora
