/*
 * Paints white shapes into a new ARGB surface, with the form held only in the alpha channel. The
 * ellipse and the rounded rectangle turn a signed distance from the edge into coverage, while the
 * arrow counts sample points that fall inside it. Nothing is kept between calls.
 */
#include "engine/render/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from (px, py) to a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
    float qx = std::fabs(px) - (halfW - r);
    float qy = std::fabs(py) - (halfH - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // Outside, the root measures to the side or corner arc; inside, the min term is negative. With
    // half sizes 10 and 5 and r 2, the centre gives qx -8 and qy -3, so 0 - 3 - 2 = -5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Coverage(float d, float outline) {
    // The edge fades over one pixel: d of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    float inside = Clamp01(0.5f - d);
    if (outline <= 0) return inside;
    // The second factor empties the interior. Outline 3 leaves a band from d = -3 to d = 0, with
    // half coverage at both ends.
    return inside * Clamp01(0.5f + d + outline);
}

// Arrow pointing along +x: a shaft and a head filling the box.
bool InArrow(float x, float y, float w, float h) {
    // The height limit keeps the head of a long arrow in proportion: a 100 by 20 box gets a head
    // of 22, not 45.
    float head = std::min(w * 0.45f, h * 1.1f);
    float shaftHalf = h * 0.18f;
    float cy = h / 2;
    if (x < 0 || x > w) return false;
    if (x <= w - head) return std::fabs(y - cy) <= shaftHalf;
    float t = (w - x) / head; // 1 at the head's base, 0 at its tip
    return std::fabs(y - cy) <= t * h / 2;
}

} // namespace

SurfacePtr ShapeRasterizer::Make(ShapeKind kind, int width, int height, float radius, float outline) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int pad = ShapePadding;
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, width + 2 * pad, height + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    const float halfW = width / 2.0f, halfH = height / 2.0f;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // Sampled at the pixel's centre, in shape coordinates that start after the padding.
            float px = x - pad + 0.5f, py = y - pad + 0.5f;
            float a = 0;
            if (kind == ShapeKind::Arrow) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += InArrow(x - pad + (sx + 0.5f) / 4, y - pad + (sy + 0.5f) / 4, float(width),
                                        float(height));
                a = hits / 16.0f;
            } else if (kind == ShapeKind::Circle) {
                // Distance to the ellipse, scaled to pixels along the smaller axis.
                float nx = (px - halfW) / halfW, ny = (py - halfH) / halfH;
                float d = (std::sqrt(nx * nx + ny * ny) - 1) * std::min(halfW, halfH);
                a = Coverage(d, outline);
            } else {
                float r = std::clamp(radius, 0.0f, std::min(halfW, halfH));
                a = Coverage(RoundedBoxDistance(px - halfW, py - halfH, halfW, halfH, r), outline);
            }
            Uint32 alpha = static_cast<Uint32>(std::lround(a * 255));
            // Transparent pixels stay white too, so filtering a scaled edge does not blend in a
            // dark fringe.
            pixels[y * stride + x] = (alpha << 24) | 0x00ffffffu;
        }
    }
    return s;
}

} // namespace Engine
