#include "game/GameScenes.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Zolt {

void RegisterGameScenes() {
    Engine::SceneManager::Register("Splash", [](Engine::Scene&) { Engine::GameObject::Create("SplashController"); });
}

} // namespace Zolt
