/*
 * Passes template registration and lookup on to the current world, and builds an object from a
 * stored template by running its builder on a fresh GameObject.
 */
#include "engine/Templates.h"

#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/World.h"

namespace Engine {

void Templates::Register(const std::string& path, TemplateBuilder builder) {
    World::Current().RegisterTemplate(path, std::move(builder));
}

bool Templates::Exists(const std::string& path) {
    return World::Current().FindTemplate(path) != nullptr;
}

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent) {
    const TemplateBuilder* builder = World::Current().FindTemplate(path);
    if (!builder) return nullptr;
    // "PopUps/LoadingPopup" has its last slash at index 6, so the name is taken from index 7.
    size_t slash = path.find_last_of('/');
    GameObject* root = GameObject::Create(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    // A std::exception from the builder is logged and the object is still returned, with whatever
    // was built before the throw.
    try {
        (*builder)(*root);
    } catch (const std::exception& e) {
        LogStream::Exception("Template " + path + " failed to build: " + e.what());
    }
    return root;
}

} // namespace Engine
