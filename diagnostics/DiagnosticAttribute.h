#pragma once

#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Quarnix::UI::Diagnostics {

enum class DiagnosticColor { Blue = 0, White = 1 };

/// How a mark's text is drawn.
struct DiagnosticStyle {
    Engine::Color TextColor = Engine::Color::White();
    /// Width of one character of the text's box, in pixels.
    float FixedWidth = 10;
};

/// A developer aid that a class asks for: its text is drawn in the screen's right margin while
/// `DiagnosticCommand` runs for that class. A class carries marks through `Declare`.
class DiagnosticAttribute {
public:
    using Factory = std::function<std::unique_ptr<DiagnosticAttribute>()>;

    explicit DiagnosticAttribute(DiagnosticColor color = DiagnosticColor::White);
    virtual ~DiagnosticAttribute() = default;

    virtual void OnUpdate() {}
    virtual void OnStart() {}
    virtual void OnRelease() {}
    /// The text on show.
    virtual std::string ToString() const = 0;

    DiagnosticColor Color() const { return _color; }
    DiagnosticStyle Style;

    /// Marks `TClass` with a new `TMark` (made anew for every command that reads the marks).
    template <class TClass, class TMark> static void Declare() {
        Declare(typeid(TClass),
                [] { return std::unique_ptr<DiagnosticAttribute>(std::make_unique<TMark>()); });
    }
    template <class TClass> static void Declare(Factory factory) {
        Declare(typeid(TClass), std::move(factory));
    }
    static void Declare(const std::type_info& type, Factory factory);
    /// Removes every mark of `type`.
    static void Undeclare(const std::type_info& type);
    /// New marks of exactly the class `type` (the marks of base classes are not included).
    static std::vector<std::unique_ptr<DiagnosticAttribute>> MarksOf(const std::type_info& type);

protected:
    Engine::Color OwnColor() const;

private:
    DiagnosticColor _color;
};

} // namespace Quarnix::UI::Diagnostics
