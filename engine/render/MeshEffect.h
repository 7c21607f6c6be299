#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace Engine {

/// One corner of a drawn quad: its place in layout units (y upwards) and its colour.
struct UIVertex {
    Vector2 Position;
    Engine::Color Color;
};

/// A component that rewrites the vertices of the graphic on its object each time that graphic is
/// drawn. A text is one quad of four vertices: lower left, lower right, upper right, upper left.
class MeshEffect : public Component {
public:
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

} // namespace Engine
