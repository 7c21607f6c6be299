#pragma once

#include "core/TypeKey.h"

namespace Engine {
class GameObject;
} // namespace Engine

/// The templates of the pop-ups every part of the game opens: loading, notification, language.
namespace Zolt::UI::Builders {

/// Registers the shared pop-ups' templates under their template paths.
void RegisterPopUpTemplates();
/// Registers `build` as the template of the pop-up class `popUp` (at its template path).
void RegisterPopUpTemplate(const Quarnix::Core::TypeKey& popUp, void (*build)(Engine::GameObject&));
/// A pop-up template's root: a canvas over the scene's, stretched over the window; returns `root`.
Engine::GameObject* PopUpRoot(Engine::GameObject& root);

} // namespace Zolt::UI::Builders
