/*
 * Finds or creates the shared root object and caches the reference, searching again whenever the
 * cached reference is empty.
 */
#include "core/MonoSingleton.h"

namespace Quarnix::Core {

namespace {
Engine::Ref<Engine::GameObject>& CachedRoot() {
    static Engine::Ref<Engine::GameObject> root;
    return root;
}
} // namespace

Engine::GameObject* MonoSingletonBase::GetQxRootObject() {
    auto& cached = CachedRoot();
    if (!cached) {
        // An object that already has this name is adopted, which avoids a second root.
        Engine::GameObject* root = Engine::FindObject(QX_NAME, true);
        if (!root) {
            root = Engine::GameObject::Create(QX_NAME);
            Engine::DontDestroyOnLoad(root);
        }
        cached = root;
    }
    return cached.Get();
}

} // namespace Quarnix::Core
