#pragma once
// One colour scheme of the horse: the material of its coat and the material of its wings (and
// mane and tail). The edit screen's table of these is indexed by the stored avatar material
// index; clan horses pick one by their own index.

#include <memory>

#include "engine/graphics/Material.h"

namespace velmora {

struct MaterialCollection {
    std::shared_ptr<engine::Material> bodyMat;
    std::shared_ptr<engine::Material> wingsMat;
};

}  // namespace velmora
