/*
 * Draws a string as one texture from the font cache, placed in its rectangle by the anchor, with
 * an optional caret on top. Font size and wrap width are turned into pixels before the cache is
 * asked, so text is rasterized for the current scale rather than stretched. If the object has
 * active mesh effects, the texture is drawn as a quad they can alter; otherwise it is copied
 * directly.
 */
#include "engine/render/Text.h"

#include "engine/GameObject.h"
#include "engine/render/MeshEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
// Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so 7 % 3 =
// 1 is the centre column and 7 / 3 = 2 the lower row.
HorizontalAlign HAlign(TextAnchor a) {
    int column = static_cast<int>(a) % 3;
    return column == 0   ? HorizontalAlign::Left
           : column == 1 ? HorizontalAlign::Center
                         : HorizontalAlign::Right;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
} // 0 upper, 1 middle, 2 lower

/// Draws the text's texture as a quad whose vertices the object's mesh effects may recolour.
void DrawWithEffects(const DrawContext& ctx, const CachedTexture& tex, const SDL_FRect& dst, Color color,
                     const std::vector<MeshEffect*>& effects) {
    // Layout units, y upwards, as the effects expect.
    float left = dst.x / ctx.Scale, right = (dst.x + dst.w) / ctx.Scale;
    // Screen pixels count downwards, so y is flipped here and flipped back for the vertices. With
    // a screen height of 600 and scale 2, pixel 100 becomes (600 - 100) / 2 = 250, and later 600 -
    // 250 * 2 = 100.
    float top = (static_cast<float>(ctx.ScreenHeight) - dst.y) / ctx.Scale;
    float bottom = (static_cast<float>(ctx.ScreenHeight) - dst.y - dst.h) / ctx.Scale;
    std::vector<UIVertex> mesh{
        {{left, bottom}, color}, {{right, bottom}, color}, {{right, top}, color}, {{left, top}, color}};
    for (MeshEffect* effect : effects)
        effect->ModifyMesh(mesh);
    // The quad below needs exactly four corners in their original order; an effect that adds or
    // removes vertices leaves nothing drawn.
    if (mesh.size() != 4) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Matches the mesh order of bottom left, bottom right, top right, top left; v is 1 at the
    // bottom because the texture's rows run downwards.
    const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const UIVertex& m = mesh[static_cast<size_t>(i)];
        vertices[i].position = {m.Position.x * ctx.Scale,
                                static_cast<float>(ctx.ScreenHeight) - m.Position.y * ctx.Scale};
        vertices[i].color = {byte(m.Color.r), byte(m.Color.g), byte(m.Color.b), byte(m.Color.a)};
        vertices[i].tex_coord = {u[i], v[i]};
    }
    ctx.List->Quad(tex, vertices);
}
} // namespace

Vector2 Text::PreferredSize(float maxWidth) const {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) return {};
    float scale = Screen::ScaleFactor();
    // Rounded the same way as in Draw, so that at the same scale the measured and the drawn font
    // size agree.
    int px = std::max(1, static_cast<int>(std::lround(FontSize * scale)));
    int wrap = maxWidth > 0 ? static_cast<int>(std::lround(maxWidth * scale)) : 0;
    Vector2 size = rs->Resources().Fonts.Measure(_text, px, Bold, wrap);
    return size / scale;
}

void Text::Draw(DrawContext& ctx, const Rect& rect) {
    int px = std::max(1, static_cast<int>(std::lround(FontSize * ctx.Scale)));
    SDL_FRect box = ctx.ToPixels(rect);
    // 0 means no wrapping, so a box that rounds to zero pixels must still pass 1.
    int wrap = Wrap ? std::max(1, static_cast<int>(std::lround(box.w))) : 0;
    HorizontalAlign h = HAlign(Alignment);
    Color color = DrawColor(ctx.Alpha);
    FontCache& fonts = ctx.Resources->Fonts;

    float tw = 0, th = static_cast<float>(fonts.LineHeight(px, Bold));
    const CachedTexture* tex = fonts.Render(ctx.Resources->Textures, _text, px, Bold, wrap, h);
    if (tex) {
        tw = static_cast<float>(tex->Width);
        th = static_cast<float>(tex->Height);
    }
    float x = h == HorizontalAlign::Left     ? box.x
              : h == HorizontalAlign::Center ? box.x + (box.w - tw) / 2
                                             : box.x + box.w - tw;
    int row = Row(Alignment);
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - th) / 2 : box.y + box.h - th;
    // Whole pixel positions keep the glyphs sharp, since cached textures are filtered linearly.
    x = std::round(x);
    y = std::round(y);
    if (tex) {
        std::vector<MeshEffect*> effects;
        for (MeshEffect* e : GetGameObject().GetComponents<MeshEffect>())
            if (e->IsActiveAndEnabled()) effects.push_back(e);
        if (effects.empty())
            ctx.List->Copy(*tex, {x, y, tw, th}, color);
        else
            DrawWithEffects(ctx, *tex, {x, y, tw, th}, color, effects);
    }

    if (_caret >= 0) {
        // The caret counts bytes and is capped at the length, so an index left over from a longer
        // text lands at the end.
        std::string before = _text.substr(0, std::min<size_t>(static_cast<size_t>(_caret), _text.size()));
        size_t lineStart = before.rfind('\n');
        // Only the part after the last line break adds to the caret's x offset.
        if (lineStart != std::string::npos) before = before.substr(lineStart + 1);
        float cx = x + static_cast<float>(fonts.LineWidth(before, px, Bold));
        // An empty text has no width to measure from, so the caret takes the box's left edge,
        // middle or right edge.
        if (_text.empty())
            cx = h == HorizontalAlign::Left     ? box.x
                 : h == HorizontalAlign::Center ? box.x + box.w / 2
                                                : box.x + box.w;
        float lineH = static_cast<float>(fonts.LineHeight(px, Bold));
        float cy = tex ? y + th - lineH : box.y + (box.h - lineH) / 2;
        // Covers the middle 80% of the line's height. The width is 2 layout units but at least one
        // pixel: at scale 0.4 it would be 0.8, so 1 is used.
        SDL_FRect caret{cx, cy + lineH * 0.1f, std::max(1.0f, ctx.Scale * 2), lineH * 0.8f};
        ctx.List->Fill(caret, color);
    }
}

} // namespace Engine
