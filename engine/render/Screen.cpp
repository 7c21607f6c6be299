/*
 * Reads the current display's size anew on each call and derives scale and centring from it,
 * keeping nothing between calls.
 */
#include "engine/render/Screen.h"

#include "engine/render/Display.h"

#include <algorithm>

namespace Engine {

int Screen::Width() {
    Display* d = Display::Current();
    return d ? d->Width() : static_cast<int>(ReferenceWidth);
}

int Screen::Height() {
    Display* d = Display::Current();
    return d ? d->Height() : static_cast<int>(ReferenceHeight);
}

float Screen::ScaleFactor(int width, int height) {
    // The floor keeps the scale above zero even for a window of zero size.
    return std::max(1e-4f, std::min(width / ReferenceWidth, height / ReferenceHeight));
}

float Screen::ScaleFactor() {
    return ScaleFactor(Width(), Height());
}

Vector2 Screen::ReferenceToScreen(Vector2 reference) {
    float s = ScaleFactor();
    // At 1600 × 720 the scale is 1 and the offset (160, 0).
    Vector2 offset{(Width() - ReferenceWidth * s) / 2, (Height() - ReferenceHeight * s) / 2};
    return offset + reference * s;
}

} // namespace Engine
