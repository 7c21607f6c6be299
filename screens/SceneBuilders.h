#pragma once

namespace Engine {
class Scene;
}

/// The builders of the screens' scenes and pop-up templates (their layout and look).
namespace Zolt::UI::Builders {

void BuildConfiguration(Engine::Scene& scene);
void BuildSetting(Engine::Scene& scene);
void RegisterPopUpTemplates();

} // namespace Zolt::UI::Builders
