/*
 * Runs the marks of one class as a command. Starting builds the marks from the first argument and
 * registers a drawer, updates are passed on to each mark, and the drawer lists their texts down
 * the right edge. Release undoes this, ending with the base class.
 */
#include "diagnostics/DiagnosticCommand.h"

#include "core/ArgCast.h"
#include "ui/EngineSeams.h"

#include <imgui.h>

#include <algorithm>

namespace Quarnix::UI::Diagnostics {

namespace {
// The argument may be a type key or an object. Null means that no class could be found, and the
// command then starts without marks.
const std::type_info* ClassOf(const Core::Args& args) {
    if (args.empty()) return nullptr;
    if (auto* key = std::any_cast<Core::TypeKey>(&args[0])) return key->IsNull() ? nullptr : &key->Info();
    if (Engine::Object* object = Core::ArgPointer<Engine::Object>(args[0])) return &typeid(*object);
    return nullptr;
}

ImU32 ToIm(Engine::Color c) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a));
}
} // namespace

void DiagnosticCommand::OnStart(const Core::Args& args) {
    if (const std::type_info* type = ClassOf(args)) _diagnostics = DiagnosticAttribute::MarksOf(*type);
    _containsDiagnostics = !_diagnostics.empty();
    if (!_containsDiagnostics) return;
    for (auto& mark : _diagnostics)
        mark->OnStart();
    // Registered after the marks have started, so Draw does not ask an unstarted mark for its
    // text.
    _gui = EngineSeams::AddGuiDrawer([this] { Draw(); });
}

void DiagnosticCommand::OnUpdate() {
    for (auto& mark : _diagnostics)
        mark->OnUpdate();
}

void DiagnosticCommand::OnReleaseResources() {
    // The drawer holds this command's pointer and reads the marks, so it goes before they are
    // released.
    EngineSeams::RemoveGuiDrawer(_gui);
    _gui = 0;
    for (auto& mark : _diagnostics)
        mark->OnRelease();
    StateCommand::OnReleaseResources();
}

void DiagnosticCommand::Draw() {
    if (!IsRunning()) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    // The first row moves down by half the list's height: three marks on a screen 1080 high start
    // at 54 + 30 = 84.
    float y =
        kYOffset + screen.y * 0.05f + kHeightPerCounter * static_cast<float>(_diagnostics.size()) * 0.5f;
    for (auto& mark : _diagnostics) {
        const std::string text = mark->ToString();
        const float width = mark->Style.FixedWidth * static_cast<float>(text.size());
        const float right = screen.x + kXOffset;
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        // Right-aligned in its box, a little in from the edge, over a soft shadow so that it
        // reads on any background.
        const ImVec2 at(right - size.x - 6, y + (kHeightPerCounter - size.y) / 2);
        // Six characters at a FixedWidth of 10 ask for a box of 60 pixels; text drawn wider than
        // that stretches the box to the left.
        draw->AddRectFilled(ImVec2(std::min(right - width, at.x - 4), y),
                            ImVec2(right, y + kHeightPerCounter), ImGui::GetColorU32(ImVec4(0, 0, 0, 0.45f)),
                            4);
        draw->AddText(ImVec2(at.x + 1, at.y + 1), ImGui::GetColorU32(ImVec4(0, 0, 0, 0.8f)), text.c_str());
        draw->AddText(at, ToIm(mark->Style.TextColor), text.c_str());
        y += kHeightPerCounter;
    }
}

} // namespace Quarnix::UI::Diagnostics
