#pragma once

#include <functional>
#include <string>

namespace Engine {

class GameObject;

/// Stored templates by path ("PopUps/LoadingPopup"): a builder fills a fresh object.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Templates {
public:
    static void Register(const std::string& path, TemplateBuilder builder);
    static bool Exists(const std::string& path);
    /// A new object built from the template, named after the path's last segment, placed under
    /// `parent` (or at the root of the active scene). nullptr when no template has that path.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
};

} // namespace Engine
