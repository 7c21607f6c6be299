#pragma once

#include "data/BinarySerializer.h"
#include "data/Reflection.h"
#include "data/XmlSerializer.h"

#include "engine/Math.h"

namespace Quarnix::Data::Serialization {

/// A colour for the binary and XML forms: its four components, each an XML attribute.
struct SerializableColor {
    float a = 0, r = 0, g = 0, b = 0;

    SerializableColor() = default;
    SerializableColor(Engine::Color c) : a(c.a), r(c.r), g(c.g), b(c.b) {}
    operator Engine::Color() const { return Engine::Color{r, g, b, a}; }

    bool operator==(const SerializableColor&) const = default;

    QX_RECORD(SerializableColor, QX_MARKED(a, XmlAttribute()), QX_MARKED(r, XmlAttribute()),
              QX_MARKED(g, XmlAttribute()), QX_MARKED(b, XmlAttribute()))
};

} // namespace Quarnix::Data::Serialization
