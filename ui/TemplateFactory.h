#pragma once

#include "core/Enum.h"
#include "core/TypeKey.h"

#include "engine/GameObject.h"

#include <string>

namespace Quarnix::UI {

/// Creates scene objects from stored templates; a controller class finds its template by a
/// path made from its namespace and name ("Zolt.UI.PopUps.LoadingPopupController" →
/// "PopUps/LoadingPopup").
class TemplateFactory {
public:
    static std::string PathByType(const Core::TypeKey& type);
    /// The path for a class given by its full dotted name ("Zolt.UI.PopUps.LoadingPopupController").
    static std::string PathByName(const std::string& fullName);

    template <class T> static T* CreateInstance(Engine::GameObject* parent = nullptr) {
        Engine::GameObject* made = InstantiateNamed(Core::TypeKey::Of<T>(), parent);
        return made ? made->GetComponentInChildren<T>(true) : nullptr;
    }
    static Engine::Component* CreateInstance(const Core::TypeKey& type, Engine::GameObject* parent = nullptr);
    /// The template at PathByType(key's enumeration) + "/" + the member name, named after the member.
    static Engine::GameObject* CreateInstance(const Core::EnumValue& key,
                                              Engine::GameObject* parent = nullptr);
    /// Instantiates the template at `path`; logs a warning and returns nullptr when there is none.
    static Engine::GameObject* InstantiateTemplate(const std::string& path,
                                                   Engine::GameObject* parent = nullptr);

private:
    static Engine::GameObject* InstantiateNamed(const Core::TypeKey& type, Engine::GameObject* parent);
};

} // namespace Quarnix::UI
