#pragma once

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

/// The builders of the screens' scenes and pop-up templates (their layout and look).
namespace Zolt::UI::Builders {

void BuildConfiguration(Engine::Scene& scene);
void BuildSetting(Engine::Scene& scene);
void BuildLeaderboard(Engine::Scene& scene);
/// The sign-in pop-up's template.
void BuildSignIn(Engine::GameObject& root);

} // namespace Zolt::UI::Builders
