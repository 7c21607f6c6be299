#pragma once

#include "engine/render/MeshEffect.h"

#include <vector>

namespace Gorvane::UI::Components {

/// Colours the glyphs of the text on its object with a two-colour gradient: `EndColor` at the
/// low edge of the glyphs (bottom or left), `StartColor` at the high edge; `Offset` shifts the
/// gradient towards `EndColor`.
class TextGradient : public Engine::MeshEffect {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0;
    Engine::Color StartColor = Engine::Color::White();
    Engine::Color EndColor{0, 0, 0, 1};

    /// Each vertex takes the colour of its place between the lowest and highest coordinate of
    /// the mesh; the vertex's own opacity (fades of the canvas) is kept as a factor.
    void ModifyMesh(std::vector<Engine::UIVertex>& vertices) override;
};

} // namespace Gorvane::UI::Components
