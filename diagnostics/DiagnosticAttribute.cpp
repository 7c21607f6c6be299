/*
 * Keeps one table for the process, from a class's exact type to the factories of its marks.
 * Declaring adds a factory, and MarksOf runs them in the order declared, giving the caller new
 * marks that it owns.
 */
#include "diagnostics/DiagnosticAttribute.h"

#include <map>

namespace Quarnix::UI::Diagnostics {

namespace {
std::map<std::type_index, std::vector<DiagnosticAttribute::Factory>>& Declarations() {
    // Built on first use, so a declaration made during another file's static initialisation still
    // finds a constructed map.
    static std::map<std::type_index, std::vector<DiagnosticAttribute::Factory>> declarations;
    return declarations;
}
} // namespace

DiagnosticAttribute::DiagnosticAttribute(DiagnosticColor color) : _color(color) {
    Style.TextColor = OwnColor();
}

Engine::Color DiagnosticAttribute::OwnColor() const {
    return _color == DiagnosticColor::Blue ? Engine::Color::FromRgb(0x4aa8ff) : Engine::Color::White();
}

void DiagnosticAttribute::Declare(const std::type_info& type, Factory factory) {
    Declarations()[std::type_index(type)].push_back(std::move(factory));
}

void DiagnosticAttribute::Undeclare(const std::type_info& type) {
    Declarations().erase(std::type_index(type));
}

std::vector<std::unique_ptr<DiagnosticAttribute>> DiagnosticAttribute::MarksOf(const std::type_info& type) {
    std::vector<std::unique_ptr<DiagnosticAttribute>> marks;
    auto found = Declarations().find(std::type_index(type));
    if (found == Declarations().end()) return marks;
    // A factory may return null; that mark is then left out.
    for (auto& factory : found->second)
        if (auto mark = factory()) marks.push_back(std::move(mark));
    return marks;
}

} // namespace Quarnix::UI::Diagnostics
