#pragma once

#include <string>
#include <vector>

namespace Quarnix::NativeServices {

enum class PluginPhotoPromptType { Camera = 0, Album = 1, CameraAndAlbum = 2 };

/// One platform variant of the native services. A variant registers itself with the proxy
/// (`NativeServicesProxy::RegisterVariant`); the proxy creates every registered variant when it is
/// first used and keeps those that say they are present. A variant reports answers through the
/// proxy's events.
class NativeServicesPlatformProxy {
public:
    virtual ~NativeServicesPlatformProxy() = default;

    /// The variant's name in the log.
    virtual std::string Name() const { return "native services"; }
    /// Whether the platform's services are there for this variant (may raise; then it is not).
    virtual bool IsPresent() { return true; }

    /// One or two buttons; the answer is `alertButtonClickedEvent` with the pressed button's text.
    virtual void showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons) = 0;
    virtual void showProgressDialog(const std::string& title, const std::string& message) = 0;
    virtual void hideProgressDialog() = 0;
    virtual void promptForPhoto(float /*scaledToSize*/, PluginPhotoPromptType /*promptType*/,
                                float /*jpegCompression*/, bool /*allowsEditing*/) {}
    virtual void resizeImageAtPath(const std::string& /*path*/, float /*scale*/, int /*width*/,
                                   int /*height*/) {}
    virtual void setPasteboardString(const std::string&) {}
};

/// The name the first tests and the UI used for a variant.
using NativeServicesPlugin = NativeServicesPlatformProxy;

} // namespace Quarnix::NativeServices
