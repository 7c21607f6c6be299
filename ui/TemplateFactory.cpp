/*
 * Turns a type or an enumeration member into a template path, instantiates the template found
 * there and names the new object after its key. The path calls lead down to PathByName and the
 * creating calls down to InstantiateTemplate, which is where a missing template is logged; the
 * callers above it just pass the nullptr on. No state is kept between calls.
 */
#include "ui/TemplateFactory.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/Templates.h"

namespace Quarnix::UI {

namespace {
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every position, so without this return the loop would never
    // end.
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
} // namespace

std::string TemplateFactory::PathByName(const std::string& fullName) {
    size_t lastDot = fullName.rfind('.');
    std::string ns = lastDot == std::string::npos ? "" : fullName.substr(0, lastDot);
    std::string shortName = lastDot == std::string::npos ? fullName : fullName.substr(lastDot + 1);

    // 1. The namespace after its last "UI.".
    std::string piece = ns;
    // Stepping 3 characters past each match makes the last one win. A namespace without "UI."
    // stays whole.
    for (size_t at = ns.find("UI."); at != std::string::npos; at = ns.find("UI.", at + 3))
        piece = ns.substr(at + 3);
    // 2. ".Name" without "Controller" and without a trailing "View".
    std::string name = shortName;
    ReplaceAll(name, "Controller", "");
    std::string dotted = "." + name;
    // The size check keeps the subtraction from wrapping below zero; ".MenuView" becomes ".Menu".
    if (dotted.size() >= 4 && dotted.compare(dotted.size() - 4, 4, "View") == 0)
        dotted.resize(dotted.size() - 4);
    // 3. Drop the dotted name from the namespace piece, append it, dots become slashes.
    ReplaceAll(piece, dotted, "");
    // For "Zolt.UI.PopUps.Loading.LoadingController" the piece "PopUps.Loading" has just lost
    // ".Loading", so the result is "PopUps/Loading" and not "PopUps/Loading/Loading".
    std::string path = piece + dotted;
    for (char& c : path)
        if (c == '.') c = '/';
    return path;
}

std::string TemplateFactory::PathByType(const Core::TypeKey& type) {
    return PathByName(type.FullName());
}

Engine::GameObject* TemplateFactory::InstantiateTemplate(const std::string& path,
                                                         Engine::GameObject* parent) {
    if (!Engine::Templates::Exists(path)) {
        Core::MonoLog::LogWarning(Core::MonoLogChannel::Core, "No template found at path " + path);
        return nullptr;
    }
    return Engine::Templates::Instantiate(path, parent);
}

Engine::GameObject* TemplateFactory::InstantiateNamed(const Core::TypeKey& type, Engine::GameObject* parent) {
    Engine::GameObject* made = InstantiateTemplate(PathByType(type), parent);
    if (made) made->SetName(type.Name());
    return made;
}

Engine::Component* TemplateFactory::CreateInstance(const Core::TypeKey& type, Engine::GameObject* parent) {
    Engine::GameObject* made = InstantiateNamed(type, parent);
    if (!made) return nullptr;
    Engine::Component* found = nullptr;
    made->ForEachInHierarchy([&](Engine::GameObject& o) {
        // Takes the first component of exactly this type; once found is set, the rest of the walk
        // scans nothing.
        for (size_t i = 0; !found && i < o.ComponentCount(); ++i)
            if (type.IsExactly(*o.ComponentAt(i))) found = o.ComponentAt(i);
    });
    return found;
}

Engine::GameObject* TemplateFactory::CreateInstance(const Core::EnumValue& key, Engine::GameObject* parent) {
    if (key.IsNull()) return nullptr;
    Engine::GameObject* made =
        InstantiateTemplate(PathByName(key.Type()->FullName) + "/" + key.Name(), parent);
    if (made) made->SetName(key.Name());
    return made;
}

} // namespace Quarnix::UI
