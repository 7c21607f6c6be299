/*
 * Draws a widget along one of three paths: a cut-out of a picture file, a whole picture from
 * memory or file, or a generated shape. Draw turns the layout rectangle into pixels and chooses
 * the path; a picture in memory wins over a path, and TextureRect counts only for a path.
 * FillAmount crops from the right on each path and doesn't squeeze what is left.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Image::SetSprite(const Sprite* sprite) {
    if (!sprite) {
        TexturePath.clear();
        TextureRect.reset();
        return;
    }
    // Draw prefers a picture in memory, so one left here would hide the sprite.
    Texture.reset();
    TexturePath = sprite->TexturePath;
    TextureRect = sprite->Rect;
}

// TextureRect must be set, since it is read unchecked; Draw comes here only when it is.
void Image::DrawPart(DrawContext& ctx, SDL_FRect dst, Color color, float fill) {
    // A part of a picture file (atlases are PNG, drawn from their own pixels).
    const CachedTexture* tex = ctx.Resources->Image(TexturePath, 0, 0);
    if (!tex) return;
    SDL_Rect part{TextureRect->X, TextureRect->Y, TextureRect->Width, TextureRect->Height};
    SDL_Rect whole{0, 0, tex->Width, tex->Height};
    SDL_Rect src;
    // Clips the sprite to the picture: 32 pixels from x = 48 in a picture 64 wide leave 16.
    // Proportions and fill then use the clipped size, and an empty overlap draws nothing.
    if (!SDL_IntersectRect(&part, &whole, &src)) return;
    if (PreserveAspect) {
        float aspect = float(src.w) / float(src.h);
        // Largest fit, centred: a square source in a 200 by 100 area becomes 100 by 100, moved
        // right by 50.
        float fw = std::min(dst.w, dst.h * aspect), fh = fw / aspect;
        dst = {dst.x + (dst.w - fw) / 2, dst.y + (dst.h - fh) / 2, fw, fh};
    }
    // Source and target are cut by the same share, so the scale stays: a fill of 0.25 takes 16 of
    // 64 columns. At least one column is kept, as a small fill could round to none.
    src.w = std::max(1, static_cast<int>(std::lround(src.w * fill)));
    SDL_FRect shown{dst.x, dst.y, dst.w * fill, dst.h};
    ctx.List->Copy(*tex, shown, color, 0, &src);
}

void Image::Draw(DrawContext& ctx, const Rect& area) {
    float fill = std::clamp(FillAmount, 0.0f, 1.0f);
    if (fill <= 0 || area.Width <= 0 || area.Height <= 0) return;
    Color color = DrawColor(ctx.Alpha);
    SDL_FRect dst = ctx.ToPixels(area);
    int w = std::max(1, static_cast<int>(std::lround(dst.w)));
    int h = std::max(1, static_cast<int>(std::lround(dst.h)));

    if (Texture || !TexturePath.empty()) {
        if (TextureRect && !Texture) {
            DrawPart(ctx, dst, color, fill);
            return;
        }
        auto picture = [&] {
            return Texture ? ctx.Resources->Picture(*Texture) : ctx.Resources->Image(TexturePath, w, h);
        };
        if (PreserveAspect) {
            // Fit the picture's own proportions inside the rectangle.
            const CachedTexture* natural = picture();
            if (natural && natural->Width > 0 && natural->Height > 0) {
                float aspect = float(natural->Width) / float(natural->Height);
                float fw = std::min(dst.w, dst.h * aspect), fh = fw / aspect;
                dst = {dst.x + (dst.w - fw) / 2, dst.y + (dst.h - fh) / 2, fw, fh};
                w = std::max(1, static_cast<int>(std::lround(fw)));
                h = std::max(1, static_cast<int>(std::lround(fh)));
            }
        }
        // Asked for again because w and h may now be the fitted size, and a file picture is
        // requested at the size it is drawn.
        const CachedTexture* tex = picture();
        if (!tex) return;
        SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tex->Width * fill))), tex->Height};
        SDL_FRect part{dst.x, dst.y, dst.w * fill, dst.h};
        ctx.List->Copy(*tex, part, color, 0, &src);
        return;
    }

    const float pad = ShapeRasterizer::ShapePadding;
    float radius = CornerRadius * ctx.Scale;
    auto drawShape = [&](float outline, Color c) {
        ShapeKind kind = ShapeKind::RoundedRect;
        SDL_FRect full{dst.x - pad, dst.y - pad, dst.w + 2 * pad, dst.h + 2 * pad};
        // Radii below an eighth of a pixel round to zero here and count as square corners, which
        // need no shape texture.
        if (fill >= 1 && outline <= 0 && std::lround(radius * 4) == 0) {
            // A plain rectangle: the shape would be a solid block inside its padding.
            float x = std::trunc(full.x) + pad, y = std::trunc(full.y) + pad;
            ctx.List->Fill({x, y, static_cast<float>(w), static_cast<float>(h)}, c);
            return;
        }
        const CachedTexture* tex = ctx.Resources->Shape(kind, w, h, radius, outline);
        if (!tex) return;
        if (fill >= 1) {
            ctx.List->Copy(*tex, full, c);
            return;
        }
        // The texture starts with its left padding, so a shape 100 wide at half fill shows the
        // padding plus 50 columns. They are drawn one to one, which keeps the left corners round
        // and ends in a straight cut.
        int srcW = std::max(1, static_cast<int>(std::lround(pad + w * fill)));
        SDL_Rect src{0, 0, srcW, tex->Height};
        SDL_FRect part{full.x, full.y, float(srcW), full.h};
        ctx.List->Copy(*tex, part, c, 0, &src);
    };
    if (color.a > 0) drawShape(0, color);
    if (OutlineWidth > 0) {
        // The outline has its own colour and bypasses DrawColor, so tint and group alpha are
        // applied here. It is drawn even when the body is fully transparent.
        Color oc = OutlineColor;
        Color tint = Tint();
        drawShape(OutlineWidth * ctx.Scale,
                  {oc.r * tint.r, oc.g * tint.g, oc.b * tint.b, oc.a * tint.a * ctx.Alpha});
    }
}

} // namespace Engine
