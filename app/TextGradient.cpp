/*
 * Recolours a text mesh in two passes: the first finds its extent along the gradient, the second
 * blends the colours.
 */
#include "app/TextGradient.h"

#include <algorithm>

namespace Gorvane::UI::Components {

void TextGradient::ModifyMesh(std::vector<Engine::UIVertex>& vertices) {
    if (vertices.empty()) return;
    auto coordinate = [this](const Engine::UIVertex& v) {
        return GradientType == Type::Vertical ? v.Position.y : v.Position.x;
    };
    // Vertex 0 seeds both bounds, so the loop can stop at index 1.
    float low = coordinate(vertices[0]), high = low;
    for (size_t i = vertices.size() - 1; i >= 1; --i) {
        float c = coordinate(vertices[i]);
        if (c > high)
            high = c;
        else if (c < low)
            low = c;
    }
    float span = high - low;
    for (Engine::UIVertex& v : vertices) {
        // A mesh with no extent along the gradient sits at its low end.
        float t = (span > 0 ? (coordinate(v) - low) / span : 0.0f) - Offset;
        // With bounds 10 and 30 and an Offset of 0.25, a vertex at 20 gets 0.5 - 0.25 = 0.25: a
        // quarter StartColor, three quarters EndColor.
        t = std::clamp(t, 0.0f, 1.0f);
        auto mix = [t](float end, float start) { return end + (start - end) * t; };
        float alpha = v.Color.a;
        v.Color = {mix(EndColor.r, StartColor.r), mix(EndColor.g, StartColor.g),
                   mix(EndColor.b, StartColor.b), mix(EndColor.a, StartColor.a) * alpha};
    }
}

} // namespace Gorvane::UI::Components
