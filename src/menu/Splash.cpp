/*
 * Restores normal time speed and releases unused assets before it asks for the gameplay scene.
 */
#include "menu/Splash.h"

#include "data/SceneNames.h"
#include "engine/core/Engine.h"

namespace velmora {

void Splash::Start() {
    engine().time().timeScale = 1.0f;
    engine().UnloadUnusedAssets();
    engine().scenes().LoadScene(kGamePlayScene);
}

}  // namespace velmora
