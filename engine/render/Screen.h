#pragma once

#include "engine/Math.h"

namespace Engine {

/// The drawable area. Screen points are pixels with the origin at the lower left corner and y
/// growing upwards. The interface is laid out in a 16:9 reference layout of 1280 × 720 units,
/// scaled uniformly to the window and centred in it.
class Screen {
public:
    static constexpr float ReferenceWidth = 1280;
    static constexpr float ReferenceHeight = 720;

    /// Pixels of the current display (1280 × 720 when there is none).
    static int Width();
    static int Height();
    /// Pixels per layout unit: the largest uniform scale at which the reference layout fits.
    static float ScaleFactor();
    static float ScaleFactor(int width, int height);
    /// A point of the reference layout in screen pixels.
    static Vector2 ReferenceToScreen(Vector2 reference);
};

} // namespace Engine
