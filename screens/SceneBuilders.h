#pragma once

#include <string>

namespace Engine {
class GameObject;
class InputField;
class Scene;
} // namespace Engine

/// The builders of the screens' scenes and pop-up templates (their layout and look).
namespace Zolt::UI::Builders {

void BuildConfiguration(Engine::Scene& scene);
void BuildSetting(Engine::Scene& scene);
void BuildLeaderboard(Engine::Scene& scene);
/// The sign-in pop-up's template.
void BuildSignIn(Engine::GameObject& root);
/// The pop-up that starts a match with a friend: make a code, or type the friend's.
void BuildFriend(Engine::GameObject& root);
/// A one-line text field of a pop-up, 440 wide, centred at height `y`, with its caption above it
/// and a hint inside while it is empty.
Engine::InputField* PopUpField(Engine::GameObject* parent, const std::string& name,
                               const std::string& caption, const std::string& placeholder, float y);

} // namespace Zolt::UI::Builders
