#pragma once

#include "core/Event.h"

#include <string>

namespace Quarnix::NativeServices {

enum class PluginPhotoPromptType { Camera = 0, Album = 1, CameraAndAlbum = 2 };

/// Native alerts, progress dialogs, photo prompts and the clipboard, through a platform plug-in
/// that may be absent. The desktop build has none: every call does nothing and no event fires.
class NativeServicesProxy {
public:
    static void showAlert(const std::string& title, const std::string& message, const std::string& positiveButton);
    static void showAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                          const std::string& negativeButton);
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

    /// Whether a plug-in was found (never, on desktop).
    static bool HasPlugin() { return false; }
};

} // namespace Quarnix::NativeServices
