#pragma once

#include <memory>

namespace Engine {

class Display;
class World;

/// Adds the display and the systems over it to `world`, in frame order: display (platform
/// events), input, drawing, immediate-mode GUI. Returns the display, which the world owns.
Display& AddRenderSystems(World& world, std::unique_ptr<Display> display);

} // namespace Engine
