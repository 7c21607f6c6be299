/*
 * Hands the world its display and the systems that work over it, with drawing and GUI sharing the
 * display's backend.
 */
#include "engine/render/RenderModule.h"

#include "engine/World.h"
#include "engine/render/Display.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/InputSystem.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Display& AddRenderSystems(World& world, std::unique_ptr<Display> display) {
    // Taken first, because `display` is empty once it has been moved into the world.
    auto backend = display->Backend();
    auto& shown = static_cast<Display&>(world.AddSystem(std::move(display)));
    world.AddSystem(std::make_unique<InputSystem>());
    world.AddSystem(std::make_unique<RenderSystem>(backend));
    world.AddSystem(std::make_unique<ImGuiLayer>(backend));
    return shown;
}

} // namespace Engine
