/*
 * Hands over to a fixed scene from Start, requesting the asset cleanup before the load; no fields
 * are reflected.
 */
#include "levels/loadScene.h"

#include "platform/core/Assets.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

namespace sniper {

void loadScene::Start() {
  Assets::UnloadUnused();
  SceneManager::Instance().LoadScene("Sniper Snow");
}

void loadScene::Reflect(TypeBuilder<loadScene>& t) {}
SNIPER_COMPONENT(loadScene)

}  // namespace sniper
