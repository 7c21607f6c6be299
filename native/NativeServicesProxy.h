#pragma once

#include "core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace Quarnix::NativeServices {

enum class PluginPhotoPromptType { Camera = 0, Album = 1, CameraAndAlbum = 2 };

/// One platform binding of the native services.
class NativeServicesPlugin {
public:
    virtual ~NativeServicesPlugin() = default;
    virtual void showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons) = 0;
    virtual void showProgressDialog(const std::string& title, const std::string& message) = 0;
    virtual void hideProgressDialog() = 0;
    virtual void setPasteboardString(const std::string&) {}
};

/// Native alerts, progress dialogs, photo prompts and the clipboard, through a platform plug-in
/// that may be absent. The desktop build installs none: every call does nothing and no event fires.
class NativeServicesProxy {
public:
    /// Installs the platform's binding (nullptr removes it).
    static void SetPlugin(std::unique_ptr<NativeServicesPlugin> plugin);
    static void showAlert(const std::string& title, const std::string& message,
                          const std::string& positiveButton);
    static void showAlert(const std::string& title, const std::string& message,
                          const std::string& positiveButton, const std::string& negativeButton);
    static void showProgressDialog(const std::string& title, const std::string& message);
    static void hideProgressDialog();
    static void promptForPhoto(float scaledToSize, PluginPhotoPromptType promptType, float jpegCompression,
                               bool allowsEditing);
    static void resizeImageAtPath(const std::string& path, float scale, int width, int height);
    static void setPasteboardString(const std::string& copiedMessage);

    static Core::Event<const std::string&>& alertButtonClickedEvent();
    static Core::Event<>& promptCancelledEvent();
    static Core::Event<>& imagePickerCancelledEvent();
    static Core::Event<const std::string&>& imagePickerChoseImageEvent();

    /// Whether a plug-in is installed.
    static bool HasPlugin();
};

} // namespace Quarnix::NativeServices
