#pragma once

#include "engine/Math.h"

#include <algorithm>

namespace Engine {

/// An axis-aligned rectangle; in layout units y grows upwards and (X, Y) is the lower left corner.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Center() const { return {X + Width / 2, Y + Height / 2}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= X && p.x <= XMax() && p.y >= Y && p.y <= YMax();
    }
    constexpr bool operator==(const Rect&) const = default;

    /// The overlap of two rectangles (empty when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

} // namespace Engine
