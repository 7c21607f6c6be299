#include "native/NativeServicesProxy.h"

namespace Quarnix::NativeServices {

// With no plug-in, the operations have nowhere to go.
void NativeServicesProxy::showAlert(const std::string&, const std::string&, const std::string&) {}
void NativeServicesProxy::showAlert(const std::string&, const std::string&, const std::string&, const std::string&) {}
void NativeServicesProxy::showProgressDialog(const std::string&, const std::string&) {}
void NativeServicesProxy::hideProgressDialog() {}
void NativeServicesProxy::promptForPhoto(float, PluginPhotoPromptType, float, bool) {}
void NativeServicesProxy::resizeImageAtPath(const std::string&, float, int, int) {}
void NativeServicesProxy::setPasteboardString(const std::string&) {}

Core::Event<const std::string&>& NativeServicesProxy::alertButtonClickedEvent() {
    static Core::Event<const std::string&> e;
    return e;
}
Core::Event<>& NativeServicesProxy::promptCancelledEvent() {
    static Core::Event<> e;
    return e;
}
Core::Event<>& NativeServicesProxy::imagePickerCancelledEvent() {
    static Core::Event<> e;
    return e;
}
Core::Event<const std::string&>& NativeServicesProxy::imagePickerChoseImageEvent() {
    static Core::Event<const std::string&> e;
    return e;
}

} // namespace Quarnix::NativeServices
