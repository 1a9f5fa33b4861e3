/*
 * Stores scene builders by name, the latest registration winning, and records a load request as a
 * pending name that a later one overwrites.
 */
#include "engine/core/SceneManager.h"

#include <spdlog/spdlog.h>

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        spdlog::error("there is no scene named '{}'; staying in '{}'", name, active_);
        return false;
    }
    pending_ = name;
    return true;
}

}  // namespace engine
