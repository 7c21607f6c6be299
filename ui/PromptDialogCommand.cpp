/*
 * Shows a message with one or two buttons and turns a press into the end of the command. OnStart
 * takes one of two routes: a window that DrawWindow paints through a registered drawer, or a
 * native alert that reports the pressed caption through an event. Both lead to ButtonClicked, and
 * OnReleaseResources takes the hooks down again.
 */
#include "ui/PromptDialogCommand.h"

#include "ui/EngineSeams.h"
#include "ui/UIManager.h"

#include "native/NativeServicesProxy.h"

#include "engine/Application.h"

#include <imgui.h>

namespace Quarnix::UI::Commands {

using NativeServices::NativeServicesProxy;

bool PromptDialogCommand::UsesOwnWindow() {
    return !Engine::Application::IsMobile();
}

void PromptDialogCommand::OnStart(const Core::Args& args) {
    _parameters = Core::ArgAs<Parameters>(args, 0);
    if (UsesOwnWindow()) {
        UIManager::ShowBlocker(false);
        _guiDrawer = EngineSeams::AddGuiDrawer([this] { DrawWindow(); });
        return;
    }
    // The handler goes in before the alert is shown, so a press cannot come before there is
    // something to receive it.
    _alertHandler = NativeServicesProxy::alertButtonClickedEvent().Add(
        [this](const std::string& caption) { ButtonClicked(caption); });
    if (_parameters->SecondBtn.empty())
        NativeServicesProxy::showAlert(_parameters->Title, _parameters->Message, _parameters->FirstBtn);
    else
        NativeServicesProxy::showAlert(_parameters->Title, _parameters->Message, _parameters->FirstBtn,
                                       _parameters->SecondBtn);
}

void PromptDialogCommand::DrawWindow() {
    if (!IsRunning() || !_parameters) return;
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Centres the window: a 1280 × 720 display gives left 640 - 150 = 490 and top 360 - 100 = 260.
    int left = static_cast<int>(screen.x) / 2 - kWindowWidth / 2;
    int top = static_cast<int>(screen.y) / 2 - kWindowHeight / 2;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(left), static_cast<float>(top)));
    ImGui::SetNextWindowSize(ImVec2(kWindowWidth, kWindowHeight));
    // ImGui hides the part after ## but counts it in the window's identity, so two prompts with
    // the same title stay separate windows.
    std::string title = _parameters->Title + "##prompt" + std::to_string(reinterpret_cast<uintptr_t>(this));
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    // The message, centred in its 200 × 160 box.
    const float boxWidth = 200, boxHeight = 160;
    // Measured with the wrap width, so the height covers all lines: a 120 × 40 text starts at (50
    // + 40, 20 + 60) = (90, 80).
    ImVec2 size = ImGui::CalcTextSize(_parameters->Message.c_str(), nullptr, false, boxWidth);
    ImGui::SetCursorPos(
        ImVec2(kMessageOffsetX + (boxWidth - size.x) / 2, kMessageOffsetY + (boxHeight - size.y) / 2));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + boxWidth);
    ImGui::TextUnformatted(_parameters->Message.c_str());
    ImGui::PopTextWrapPos();
    std::string pressed;
    bool two = !_parameters->SecondBtn.empty();
    // A single 60 wide button spans 120 to 180, the middle of 300; two span 70 to 130 and 170 to
    // 230.
    ImGui::SetCursorPos(ImVec2(two ? 70.0f : 120.0f, kBtnTop));
    if (ImGui::Button((_parameters->FirstBtn + "##first").c_str(), ImVec2(kBtnWidth, kBtnHeight)))
        pressed = _parameters->FirstBtn;
    if (two) {
        ImGui::SetCursorPos(ImVec2(170.0f, kBtnTop));
        if (ImGui::Button((_parameters->SecondBtn + "##second").c_str(), ImVec2(kBtnWidth, kBtnHeight)))
            pressed = _parameters->SecondBtn;
    }
    ImGui::End();
    // Handled after End, so that finishing the command does not fall between Begin and End.
    if (!pressed.empty()) ButtonClicked(pressed);
}

void PromptDialogCommand::ButtonClicked(const std::string& caption) {
    if (!IsRunning() || !_parameters) return;
    if (UsesOwnWindow()) UIManager::HideBlocker();
    _clickedOk = caption == _parameters->FirstBtn;
    FinishCommand(true);
}

void PromptDialogCommand::OnReleaseResources() {
    NativeServicesProxy::alertButtonClickedEvent().Remove(_alertHandler);
    EngineSeams::RemoveGuiDrawer(_guiDrawer);
    _guiDrawer = 0;
}

} // namespace Quarnix::UI::Commands
