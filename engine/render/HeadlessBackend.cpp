/*
 * Draws with SDL's software renderer into an ARGB8888 surface in memory, from which ReadFrame
 * hands out a converted copy. Make builds the surface and its renderer together, for the
 * constructor and for each real change of size. The generation rises with each build, because
 * textures belong to the renderer that made them and die with it.
 */
#include "engine/render/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

HeadlessBackend::HeadlessBackend(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Make(width, height);
}

HeadlessBackend::~HeadlessBackend() {
    _renderer.reset();
    _surface.reset();
}

void HeadlessBackend::Make(int width, int height) {
    // The renderer draws into the surface, so it must go before the surface is replaced.
    _renderer.reset();
    _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (!_surface)
        throw std::runtime_error(std::string("cannot make the offscreen picture: ") + SDL_GetError());
    _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
    if (!_renderer)
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    ++_generation;
}

void HeadlessBackend::Poll(std::vector<SDL_Event>& out) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        out.push_back(e);
}

void HeadlessBackend::Present() {
    SDL_RenderPresent(_renderer.get());
}

SurfacePtr HeadlessBackend::ReadFrame() {
    // SDL may still hold batched draw commands; without the flush the copy could lack the latest
    // ones.
    SDL_RenderFlush(_renderer.get());
    return SurfacePtr(SDL_ConvertSurfaceFormat(_surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

void HeadlessBackend::Resize(int width, int height) {
    if (width == Width() && height == Height()) return;
    Make(width, height);
}

} // namespace Engine
