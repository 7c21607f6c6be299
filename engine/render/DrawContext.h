#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderResources.h"

namespace Engine {

/// What a widget draws with: the renderer, the caches and the mapping from layout units to pixels.
struct DrawContext {
    DrawList* List = nullptr; // where the frame's drawing is recorded
    RenderResources* Resources = nullptr;
    float Scale = 1;      // pixels per layout unit
    int ScreenHeight = 0; // for turning y upwards into SDL's y downwards
    float Alpha = 1;      // product of the canvas groups above

    /// Layout units to SDL pixels (origin top left).
    SDL_FRect ToPixels(const Rect& r) const {
        return {r.X * Scale, ScreenHeight - (r.Y + r.Height) * Scale, r.Width * Scale, r.Height * Scale};
    }
};

} // namespace Engine
