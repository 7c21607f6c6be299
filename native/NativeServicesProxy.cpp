/*
 * Keeps one process-wide list of variant factories and one of the variants made from them, and
 * passes each native call on to the second. The forwarded calls, HasPlugin and PluginNames reach
 * the variants through Plugins(), which runs the lookup unless one has been done or SetPlugin has
 * filled the list. Answers go the other way, through the static events at the end. No lock guards
 * this shared state.
 */
#include "native/NativeServicesProxy.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

namespace Quarnix::NativeServices {

namespace {

// The list is built on the first call, so a static Registrar in another source file can add to it
// during static initialization, whose order across files is not fixed.
std::vector<NativeServicesProxy::Factory>& Variants() {
    static std::vector<NativeServicesProxy::Factory> variants;
    return variants;
}

struct Found {
    // Kept apart from an empty `plugins`, so that a lookup that found nothing is not repeated on
    // every call.
    bool looked = false;
    std::vector<std::unique_ptr<NativeServicesPlatformProxy>> plugins;
};

Found& State() {
    static Found found;
    return found;
}

std::vector<std::unique_ptr<NativeServicesPlatformProxy>>& Plugins() {
    Found& found = State();
    if (!found.looked) NativeServicesProxy::FindPlugins();
    return found.plugins;
}

/// Calls `operation` on every found variant; a variant that fails is logged and the rest still run.
template <class F> void ForEach(const char* name, F&& operation) {
    // The loop walks the live list, so an operation must not call SetPlugin or FindPlugins: both
    // clear the list and destroy the variant that is running.
    for (auto& plugin : Plugins()) {
        try {
            operation(*plugin);
        } catch (const std::exception& e) {
            Core::MonoLog::LogException(Core::MonoLogChannel::PluginsException, e, "Can`t invoke {0}",
                                        {name});
        }
    }
}

} // namespace

// A factory entered after the first lookup is not run until FindPlugins is called again.
void NativeServicesProxy::RegisterVariant(Factory factory) {
    Variants().push_back(std::move(factory));
}

void NativeServicesProxy::FindPlugins() {
    Found& found = State();
    // Set before the factories run: a factory or IsPresent that uses the proxy then sees the
    // partly filled list instead of starting a second lookup inside this one.
    found.looked = true;
    found.plugins.clear();
    for (auto& factory : Variants()) {
        // Declared outside the try so that the handler can still ask its name. If the factory
        // itself raised, it is null and the log reads "Can`t find a plugin".
        std::unique_ptr<NativeServicesPlatformProxy> variant;
        try {
            variant = factory();
            // A null result or an absent variant is passed over without a log entry.
            if (!variant || !variant->IsPresent()) continue;
            Core::MonoLog::Log(Core::MonoLogChannel::Plugins,
                               Core::CompositeFormat("Find {0} plugin", {variant->Name()}));
            found.plugins.push_back(std::move(variant));
        } catch (const std::exception& e) {
            Core::MonoLog::LogException(Core::MonoLogChannel::PluginsException, e, "Can`t find {0} plugin",
                                        {variant ? variant->Name() : std::string("a")});
        }
    }
}

void NativeServicesProxy::SetPlugin(std::unique_ptr<NativeServicesPlatformProxy> plugin) {
    Found& found = State();
    // Marks the lookup as done, otherwise the next call would replace the given plugin, or the
    // chosen emptiness, with the registered variants.
    found.looked = true;
    found.plugins.clear();
    if (plugin) found.plugins.push_back(std::move(plugin));
}

bool NativeServicesProxy::HasPlugin() {
    return !Plugins().empty();
}

std::vector<std::string> NativeServicesProxy::PluginNames() {
    std::vector<std::string> names;
    for (auto& plugin : Plugins())
        names.push_back(plugin->Name());
    return names;
}

void NativeServicesProxy::showAlert(const std::string& title, const std::string& message,
                                    const std::string& positiveButton) {
    ForEach("showAlert", [&](auto& p) { p.showAlert(title, message, {positiveButton}); });
}
void NativeServicesProxy::showAlert(const std::string& title, const std::string& message,
                                    const std::string& positiveButton, const std::string& negativeButton) {
    // The positive button comes first in the list that a variant receives.
    ForEach("showAlert", [&](auto& p) { p.showAlert(title, message, {positiveButton, negativeButton}); });
}
void NativeServicesProxy::showProgressDialog(const std::string& title, const std::string& message) {
    ForEach("showProgressDialog", [&](auto& p) { p.showProgressDialog(title, message); });
}
void NativeServicesProxy::hideProgressDialog() {
    ForEach("hideProgressDialog", [&](auto& p) { p.hideProgressDialog(); });
}
void NativeServicesProxy::promptForPhoto(float scaledToSize, PluginPhotoPromptType promptType,
                                         float jpegCompression, bool allowsEditing) {
    ForEach("promptForPhoto",
            [&](auto& p) { p.promptForPhoto(scaledToSize, promptType, jpegCompression, allowsEditing); });
}
void NativeServicesProxy::resizeImageAtPath(const std::string& path, float scale, int width, int height) {
    ForEach("resizeImageAtPath", [&](auto& p) { p.resizeImageAtPath(path, scale, width, height); });
}
void NativeServicesProxy::setPasteboardString(const std::string& copiedMessage) {
    ForEach("setPasteboardString", [&](auto& p) { p.setPasteboardString(copiedMessage); });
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
