#pragma once
// The horse's colour schemes, in the order of the stored avatar material index: a coat colour
// and a wings colour each (the wings material also dresses the mane and tail). Clan horses
// wear schemes 1 to 4.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "world/models/MaterialCollection.h"
#include "world/models/ModelAssets.h"

namespace velmora {

class HorseSkins {
public:
    struct Scheme {
        const char* name;  // shown on the edit screen
        glm::vec4 body;
        glm::vec4 wings;
    };

    // --- Operations --------------------------------------------------------------------
    static const std::vector<Scheme>& Schemes();
    // One MaterialCollection per scheme, the materials shared through `assets`.
    static std::vector<MaterialCollection> Make(ModelAssets& assets);
};

}  // namespace velmora
