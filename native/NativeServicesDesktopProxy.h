#pragma once

#include "native/NativeServicesPlatformProxy.h"

#include <string>
#include <vector>

namespace Quarnix::NativeServices {

/// The desktop's native services: alerts are SDL message boxes (headless, they wait for
/// `Engine::InputDriver::PressMessageBoxButton`), the progress dialog is drawn by the game over the
/// scene, the clipboard is SDL's. There is no photo prompt or picture resizing on the desktop.
/// Answers arrive in a frame's update, never inside the call that showed the alert.
class NativeServicesDesktopProxy : public NativeServicesPlatformProxy {
public:
    std::string Name() const override { return "Desktop"; }

    void showAlert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons) override;
    void showProgressDialog(const std::string& title, const std::string& message) override;
    void hideProgressDialog() override;
    void promptForPhoto(float scaledToSize, PluginPhotoPromptType promptType, float jpegCompression,
                        bool allowsEditing) override;
    void resizeImageAtPath(const std::string& path, float scale, int width, int height) override;
    void setPasteboardString(const std::string& text) override;

    /// The clipboard's text: SDL's when there is a video device, else what was last set (a
    /// headless run has no system clipboard).
    static std::string PasteboardString();
    /// Whether the progress dialog is on show in the current world.
    static bool IsProgressDialogShown();
    /// Alerts waiting for a button press in the current world.
    static size_t PendingAlertCount();

private:
    bool _photoPromptLogged = false;
    bool _resizeLogged = false;
};

} // namespace Quarnix::NativeServices
