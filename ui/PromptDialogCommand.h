#pragma once

#include "core/MonoCommand.h"

#include <string>

namespace Quarnix::UI::Commands {

/// A modal message with one or two buttons; finishes with success when one is pressed.
/// On desktop it draws its own window with the immediate-mode interface and blocks the
/// rest of the interface meanwhile.
class PromptDialogCommand : public Core::TypedMonoCommand<PromptDialogCommand> {
public:
    struct Parameters {
        Parameters(std::string title, std::string message, std::string firstBtn, std::string secondBtn = "")
            : Title(std::move(title)), Message(std::move(message)), FirstBtn(std::move(firstBtn)),
              SecondBtn(std::move(secondBtn)) {}
        explicit Parameters(std::string message) : Parameters("Message", std::move(message), "OK") {}
        std::string Title, Message, FirstBtn, SecondBtn;
    };

    static constexpr int kWindowWidth = 300;
    static constexpr int kWindowHeight = 200;
    static constexpr int kBtnWidth = 60;
    static constexpr int kBtnHeight = 30;
    static constexpr int kBtnTop = 150;
    static constexpr int kMessageOffsetX = 50;
    static constexpr int kMessageOffsetY = 20;

    bool IsPositiveClick() const { return _clickedOk; }
    const Parameters* GetParameters() const { return _parameters ? &*_parameters : nullptr; }
    /// The own window is used on desktop; phones and tablets use the native alert.
    static bool UsesOwnWindow();
    /// What a press on the button with this caption does (the window's buttons and the native
    /// alert both end here).
    void ButtonClicked(const std::string& caption);

protected:
    void OnStart(const Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void DrawWindow();

    std::optional<Parameters> _parameters;
    bool _clickedOk = false;
    int _guiDrawer = 0;
    int _alertHandler = 0;
};

} // namespace Quarnix::UI::Commands
