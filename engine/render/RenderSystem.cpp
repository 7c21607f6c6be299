#include "engine/render/RenderSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

RenderSystem::RenderSystem(std::shared_ptr<DisplayBackend> backend)
    : _backend(std::move(backend)), _resources(std::make_unique<RenderResources>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::OnShutdown() {
    _resources->Textures.SetRenderer(nullptr, 0);
}

void RenderSystem::OnEndFrame() {
    _resources->Textures.EndFrame();
}

void RenderSystem::Prepare() {
    if (_backend) _resources->Textures.SetRenderer(_backend->Renderer(), _backend->Generation());
}

void RenderSystem::OnDraw() {
    if (!_backend || !_drawingEnabled) return;
    Prepare();
    SDL_Renderer* r = _backend->Renderer();
    SDL_RenderSetClipRect(r, nullptr);

    std::vector<Camera*> cameras;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth < b->Depth; });

    Color clear = cameras.empty() || !cameras.front()->ClearsBackground ? Theme::PitchDeep
                                                                        : cameras.front()->BackgroundColor;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawColor(r, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    SDL_RenderClear(r);

    for (Camera* c : cameras)
        DrawSprites(*c);
    for (Canvas* canvas : CanvasLayout::LayerCanvases())
        DrawCanvas(*canvas);
}

void RenderSystem::DrawSprites(Camera& camera) {
    struct Item {
        SpriteRenderer* Sprite;
        float Z;
        size_t Index;
    };
    std::vector<Item> items;
    size_t index = 0;
    for (GameObject* o : World::Current().AllObjects()) {
        ++index;
        if (!o->ActiveInHierarchy() || o->Layer() < 0 || o->Layer() > 31) continue;
        if (!((camera.CullingMask >> o->Layer()) & 1u)) continue;
        for (SpriteRenderer* s : o->GetComponents<SpriteRenderer>())
            if (s->Enabled()) items.push_back({s, o->GetTransform().Position().z, index});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.Sprite->SortingLayer != b.Sprite->SortingLayer)
            return a.Sprite->SortingLayer < b.Sprite->SortingLayer;
        if (a.Sprite->SortingOrder != b.Sprite->SortingOrder)
            return a.Sprite->SortingOrder < b.Sprite->SortingOrder;
        if (a.Z != b.Z) return a.Z > b.Z;
        return a.Index < b.Index;
    });

    SDL_Renderer* r = _backend->Renderer();
    const float ppu = camera.PixelsPerUnit();
    const int screenW = _backend->Width(), screenH = _backend->Height();
    for (const Item& item : items) {
        SpriteRenderer& s = *item.Sprite;
        Transform& t = s.GetTransform();
        Vector3 scale = t.LossyScale();
        float w = std::fabs(s.Size.x * scale.x) * ppu, h = std::fabs(s.Size.y * scale.y) * ppu;
        if (w < 0.5f || h < 0.5f) continue;
        Vector3 p = camera.WorldToScreenPoint(t.Position());
        float cx = p.x, cy = screenH - p.y;
        float reach = (w + h) / 2 + 2;
        if (cx + reach < 0 || cx - reach > screenW || cy + reach < 0 || cy - reach > screenH) continue;
        double angle = -t.Rotation().ZDegrees();
        int iw = std::max(1, static_cast<int>(std::lround(w))),
            ih = std::max(1, static_cast<int>(std::lround(h)));
        Color color = s.GetColor();
        const CachedTexture* tex = nullptr;
        float pad = ShapeRasterizer::ShapePadding;
        switch (s.Shape) {
        case SpriteShape::Texture:
            pad = 0;
            if (!s.TexturePath.empty()) tex = _resources->Image(s.TexturePath, iw, ih);
            break;
        case SpriteShape::Circle:
            tex = _resources->Shape(ShapeKind::Circle, iw, ih, 0, 0);
            break;
        case SpriteShape::CircleOutline:
            tex = _resources->Shape(ShapeKind::Circle, iw, ih, 0, std::max(1.0f, s.OutlineWidth * ppu));
            break;
        case SpriteShape::RoundedRect:
            tex = _resources->Shape(ShapeKind::RoundedRect, iw, ih, s.CornerRadius * ppu, 0);
            break;
        case SpriteShape::Line:
            tex = _resources->Shape(ShapeKind::RoundedRect, iw, ih, 0, 0);
            break;
        case SpriteShape::Arrow:
            tex = _resources->Shape(ShapeKind::Arrow, iw, ih, 0, 0);
            break;
        }
        if (!tex) continue;
        SDL_FRect dst{cx - w / 2 - pad, cy - h / 2 - pad, w + 2 * pad, h + 2 * pad};
        DrawTexture(r, *tex, dst, color, angle);
    }
}

void RenderSystem::DrawCanvas(Canvas& canvas) {
    if (!_backend) return;
    Prepare();
    SDL_Renderer* r = _backend->Renderer();
    DrawContext ctx;
    ctx.Renderer = r;
    ctx.Resources = _resources.get();
    ctx.Scale = Screen::ScaleFactor(_backend->Width(), _backend->Height());
    ctx.ScreenHeight = _backend->Height();
    bool clipping = false;
    for (const LayoutNode& node : CanvasLayout::Build(canvas)) {
        std::vector<Graphic*> graphics = node.Object->GetComponents<Graphic>();
        if (graphics.empty() || node.Alpha <= 0) continue;
        if (node.Clipped) {
            SDL_FRect c = ctx.ToPixels(node.Clip);
            SDL_Rect clip{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                          static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(r, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(r, nullptr);
            clipping = false;
        }
        ctx.Alpha = node.Alpha;
        for (Graphic* g : graphics)
            if (g->Enabled()) g->Draw(ctx, node.Area);
    }
    if (clipping) SDL_RenderSetClipRect(r, nullptr);
}

} // namespace Engine
