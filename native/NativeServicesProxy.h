#pragma once

#include "core/Event.h"
#include "native/NativeServicesPlatformProxy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quarnix::NativeServices {

/// Native alerts, progress dialogs, photo prompts and the clipboard, forwarded to every platform
/// variant that was found. With none found every call does nothing and no event fires.
class NativeServicesProxy {
public:
    using Factory = std::function<std::unique_ptr<NativeServicesPlatformProxy>()>;

    /// Enters a variant; it is looked for the first time the proxy is used. Variants register
    /// themselves with a static `Registrar`.
    static void RegisterVariant(Factory factory);
    struct Registrar {
        explicit Registrar(Factory factory) { RegisterVariant(std::move(factory)); }
    };

    /// Replaces the found variants by `plugin` alone (nullptr: none), for tests.
    static void SetPlugin(std::unique_ptr<NativeServicesPlatformProxy> plugin);
    /// Looks for the registered variants again (as at the first use).
    static void FindPlugins();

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

    /// The text of the pressed button of an alert.
    static Core::Event<const std::string&>& alertButtonClickedEvent();
    static Core::Event<>& promptCancelledEvent();
    static Core::Event<>& imagePickerCancelledEvent();
    /// The path of the chosen picture.
    static Core::Event<const std::string&>& imagePickerChoseImageEvent();

    /// Whether any variant was found.
    static bool HasPlugin();
    /// Names of the found variants.
    static std::vector<std::string> PluginNames();
};

} // namespace Quarnix::NativeServices
