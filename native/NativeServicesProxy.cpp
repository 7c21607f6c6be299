#include "native/NativeServicesProxy.h"

namespace Quarnix::NativeServices {

namespace {
std::unique_ptr<NativeServicesPlugin>& Plugin() {
    static std::unique_ptr<NativeServicesPlugin> plugin;
    return plugin;
}
} // namespace

void NativeServicesProxy::SetPlugin(std::unique_ptr<NativeServicesPlugin> plugin) {
    Plugin() = std::move(plugin);
}
bool NativeServicesProxy::HasPlugin() {
    return Plugin() != nullptr;
}

// With no plug-in, the operations have nowhere to go.
void NativeServicesProxy::showAlert(const std::string& title, const std::string& message,
                                    const std::string& positiveButton) {
    if (Plugin()) Plugin()->showAlert(title, message, {positiveButton});
}
void NativeServicesProxy::showAlert(const std::string& title, const std::string& message,
                                    const std::string& positiveButton, const std::string& negativeButton) {
    if (Plugin()) Plugin()->showAlert(title, message, {positiveButton, negativeButton});
}
void NativeServicesProxy::showProgressDialog(const std::string& title, const std::string& message) {
    if (Plugin()) Plugin()->showProgressDialog(title, message);
}
void NativeServicesProxy::hideProgressDialog() {
    if (Plugin()) Plugin()->hideProgressDialog();
}
void NativeServicesProxy::promptForPhoto(float, PluginPhotoPromptType, float, bool) {}
void NativeServicesProxy::resizeImageAtPath(const std::string&, float, int, int) {}
void NativeServicesProxy::setPasteboardString(const std::string& copiedMessage) {
    if (Plugin()) Plugin()->setPasteboardString(copiedMessage);
}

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
