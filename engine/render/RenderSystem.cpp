/*
 * Records the world into a draw list each frame (background, sprites camera by camera, canvases
 * last) and lets the frame cache decide how much of it to paint. Prepare has to run before
 * resources are used, since it hands them the backend's present renderer and software surface. The
 * backend's generation number shows when the renderer was replaced, upon which the cache forgets
 * what it made. DrawUncached and DrawCanvas execute their commands directly instead.
 */
#include "engine/render/RenderSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/Display.h"
#include "engine/render/Graphic.h"
#include "engine/render/ImGuiLayer.h"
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
    // Textures made for a renderer that was replaced since the last frame are already gone; the
    // rest are destroyed while their renderer still lives.
    Prepare();
    _cache.Forget(_backend && _backend->Generation() != _generation && _generation != ~0u);
    _resources->Textures.SetRenderer(nullptr, 0);
}

void RenderSystem::OnEndFrame() {
    _resources->Textures.EndFrame();
    _resources->EndFrame();
}

// Repeated before each drawing because the backend may have changed its renderer or surface in the
// meantime. Without a backend the frame surface becomes null, which turns off direct writes.
void RenderSystem::Prepare() {
    if (_backend) _resources->Textures.SetRenderer(_backend->Renderer(), _backend->Generation());
    _resources->SetFrameSurface(_backend ? _backend->SoftwareSurface() : nullptr);
}

void RenderSystem::OnDraw() {
    if (!_backend || !_drawingEnabled) return;
    // A frame turned down here returns before the repaint flags are read, so a pending Invalidate
    // still applies to the next frame that is drawn.
    if (_frameFilter && !_frameFilter()) {
        _backend->SetFrameUnchanged(true);
        return;
    }
    Prepare();
    if (_backend->Generation() != _generation) {
        // Before the first frame _generation is ~0u and there is no earlier renderer, so false is
        // passed; true means the cached textures belonged to one that has been replaced.
        _cache.Forget(_generation != ~0u);
        _generation = _backend->Generation();
    }
    RecordFrame();
    ImGuiLayer* gui = ImGuiLayer::Current();
    const bool guiDraws = gui && gui->Draws();
    // The last flag stretches the repaint by one frame: if the interface draws in frame 5 but not
    // in 6, frame 6 is still forced and frame 7 is not.
    bool force = _invalid || MustRepaint() || _guiDrewOverLastFrame;
    _guiDrewOverLastFrame = guiDraws;
    _invalid = false;
    _lastOutcome = _cache.Draw(_backend->Renderer(), *_resources, _frame.Commands(), _backend->Width(),
                               _backend->Height(), force, _backend->KeepsPicture());
    _backend->SetFrameUnchanged(_lastOutcome == FrameCache::Outcome::Unchanged);
}

void RenderSystem::DrawUncached() {
    if (!_backend) return;
    Prepare();
    RecordFrame();
    for (const DrawCommand& c : _frame.Commands())
        DrawList::Execute(_backend->Renderer(), *_resources, c);
    // The last command may have left a clip set, which would cut off whatever is drawn next.
    SDL_RenderSetClipRect(_backend->Renderer(), nullptr);
}

bool RenderSystem::MustRepaint() const {
    // The immediate-mode interface draws over the frame; a window may have lost its picture.
    if (ImGuiLayer* gui = ImGuiLayer::Current(); gui && gui->Draws()) return true;
    if (Display* display = Display::Current())
        for (const SDL_Event& e : display->FrameEvents())
            if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
                e.type == SDL_RENDER_DEVICE_RESET)
                return true;
    return false;
}

void RenderSystem::RecordFrame() {
    _frame.Reset();
    _frame.Clip(nullptr);
    std::vector<Camera*> cameras;
    for (Camera* c : World::Current().ComponentsOfType<Camera>())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Low depths are drawn first and get covered by higher ones; the stable sort keeps equal
    // depths in component order, so they do not swap between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth < b->Depth; });

    // Only the lowest camera decides the background, as clearing for a later one would wipe out
    // the sprites beneath it.
    Color clear = cameras.empty() || !cameras.front()->ClearsBackground ? SystemColors::Current().Background
                                                                        : cameras.front()->BackgroundColor;
    _frame.Clear(clear);
    for (Camera* c : cameras)
        RecordSprites(*c);
    for (Canvas* canvas : CanvasLayout::LayerCanvases())
        RecordCanvas(*canvas, _frame);
    _flat.Apply(_frame.Edit(), _backend->Width(), _backend->Height());
}

void RenderSystem::RecordSprites(Camera& camera) {
    struct Item {
        SpriteRenderer* Sprite;
        float Z;
        size_t Index;
    };
    std::vector<Item> items;
    const std::vector<SpriteRenderer*>& sprites = World::Current().ComponentsOfType<SpriteRenderer>();
    for (size_t index = 0; index < sprites.size(); ++index) {
        SpriteRenderer* s = sprites[index];
        const GameObject& o = s->GetGameObject();
        // The range test comes before the shift below, which is undefined for a negative count or
        // one of 32 and more.
        if (!s->Enabled() || o.Layer() < 0 || o.Layer() > 31) continue;
        if (!((camera.CullingMask >> o.Layer()) & 1u)) continue;
        items.push_back({s, o.GetTransform().Position().z, index});
    }
    // Within the same sorting layer and order the greater z is drawn first, so a sprite at z 2
    // covers one at z 5. The index settles the remaining ties.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.Sprite->SortingLayer != b.Sprite->SortingLayer)
            return a.Sprite->SortingLayer < b.Sprite->SortingLayer;
        if (a.Sprite->SortingOrder != b.Sprite->SortingOrder)
            return a.Sprite->SortingOrder < b.Sprite->SortingOrder;
        if (a.Z != b.Z) return a.Z > b.Z;
        return a.Index < b.Index;
    });

    const float ppu = camera.PixelsPerUnit();
    const int screenW = _backend->Width(), screenH = _backend->Height();
    for (const Item& item : items) {
        SpriteRenderer& s = *item.Sprite;
        Transform& t = s.GetTransform();
        Vector3 scale = t.LossyScale();
        // Taking the absolute value keeps a negative scale from producing a negative size; such a
        // sprite is drawn unmirrored.
        float w = std::fabs(s.Size.x * scale.x) * ppu, h = std::fabs(s.Size.y * scale.y) * ppu;
        if (w < 0.5f || h < 0.5f) continue;
        Vector3 p = camera.WorldToScreenPoint(t.Position());
        // World screen points count y upwards from the bottom, the frame counts it downwards from
        // the top.
        float cx = p.x, cy = screenH - p.y;
        // Half the width plus half the height is never less than half the diagonal, so the test
        // holds at any angle: a 30 × 40 sprite reaches 25 pixels at most and is given 37.
        float reach = (w + h) / 2 + 2;
        if (cx + reach < 0 || cx - reach > screenW || cy + reach < 0 || cy - reach > screenH) continue;
        // Flipping y reverses the sense of a turn, hence the sign.
        double angle = -t.Rotation().ZDegrees();
        int iw = std::max(1, static_cast<int>(std::lround(w))),
            ih = std::max(1, static_cast<int>(std::lround(h)));
        Color color = s.GetColor();
        const CachedTexture* tex = nullptr;
        // Shape textures carry an empty border, and the destination is widened by it on each side
        // so the shape itself keeps its size. Picture files have none.
        float pad = ShapeRasterizer::ShapePadding;
        SDL_Rect part{};
        bool hasPart = false;
        switch (s.Shape) {
        case SpriteShape::Texture:
            pad = 0;
            if (s.TexturePath.empty()) break;
            if (s.TextureRect) {
                // A sprite of an atlas: its rectangle of the picture's own pixels.
                tex = _resources->Image(s.TexturePath, 0, 0);
                SDL_Rect wanted{s.TextureRect->X, s.TextureRect->Y, s.TextureRect->Width,
                                s.TextureRect->Height};
                SDL_Rect whole{0, 0, tex ? tex->Width : 0, tex ? tex->Height : 0};
                // The wanted part is cut to the picture: x 48 and width 32 in a picture 64 wide
                // leaves width 16. A missing picture counts as 0 × 0, so nothing overlaps and the
                // sprite is skipped.
                hasPart = SDL_IntersectRect(&wanted, &whole, &part);
                if (!hasPart) tex = nullptr;
            } else {
                tex = _resources->Image(s.TexturePath, iw, ih);
            }
            break;
        case SpriteShape::Circle:
            tex = _resources->Shape(ShapeKind::Circle, iw, ih, 0, 0);
            break;
        case SpriteShape::CircleOutline:
            // An outline thinner than a pixel is raised to one so that it does not fade away when
            // zoomed out.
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
        // A round shape looks the same however it is turned.
        bool round = s.Shape == SpriteShape::Circle || s.Shape == SpriteShape::CircleOutline;
        // The sides must match, since an ellipse does change when turned.
        if (round && iw == ih) angle = 0;
        SDL_FRect dst{cx - w / 2 - pad, cy - h / 2 - pad, w + 2 * pad, h + 2 * pad};
        _frame.Copy(*tex, dst, color, angle, hasPart ? &part : nullptr);
    }
}

void RenderSystem::DrawCanvas(Canvas& canvas) {
    if (!_backend) return;
    Prepare();
    _invalid = true; // what it draws is not the frame's
    // A separate list keeps the recorded frame in _frame intact.
    DrawList list;
    RecordCanvas(canvas, list);
    for (const DrawCommand& c : list.Commands())
        DrawList::Execute(_backend->Renderer(), *_resources, c);
    SDL_RenderSetClipRect(_backend->Renderer(), nullptr);
}

void RenderSystem::RecordCanvas(Canvas& canvas, DrawList& list) {
    DrawContext ctx;
    ctx.List = &list;
    ctx.Resources = _resources.get();
    ctx.Scale = Screen::ScaleFactor(_backend->Width(), _backend->Height());
    ctx.ScreenHeight = _backend->Height();
    bool clipping = false;
    for (const LayoutNode& node : CanvasLayout::Build(canvas)) {
        std::vector<Graphic*> graphics = node.Object->GetComponents<Graphic>();
        // Skipped nodes leave before any clip is recorded, so `clipping` stays true to the state
        // of the list.
        if (graphics.empty() || node.Alpha <= 0) continue;
        if (node.Clipped) {
            SDL_FRect c = ctx.ToPixels(node.Clip);
            SDL_Rect clip{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                          static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
            // An empty clip hides the node entirely. The previous clip stays in force, and the
            // next visible node replaces or lifts it.
            if (clip.w <= 0 || clip.h <= 0) continue;
            list.Clip(&clip);
            clipping = true;
        } else if (clipping) {
            list.Clip(nullptr);
            clipping = false;
        }
        ctx.Alpha = node.Alpha;
        for (Graphic* g : graphics)
            if (g->Enabled()) g->Draw(ctx, node.Area);
    }
    // The next canvas goes into the same list and would otherwise inherit this clip.
    if (clipping) list.Clip(nullptr);
}

} // namespace Engine
