/*
 * Serves alerts, the progress dialog and the clipboard through one component in the current world,
 * which is created the first time something has to be stored. Showing an alert only queues it; the
 * component's update later takes the front alert, gets a button index from an SDL box or from a
 * headless input event, and raises that button's text through the shared proxy event. The progress
 * dialog is drawn by an ImGui callback that is registered only while it is shown. Calls that hide
 * or query look the component up without creating it, so they do nothing or return empty results
 * when there is none.
 */
#include "native/NativeServicesDesktopProxy.h"

#include "native/NativeServicesProxy.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Display.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/InputDriver.h"
#include "engine/render/SystemColors.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <cmath>
#include <deque>

namespace Quarnix::NativeServices {

namespace {

// Holds copies of the texts, since the box is shown in a later update, after the caller's strings
// may be gone.
struct Alert {
    std::string title, message;
    std::vector<std::string> buttons;
};

/// The desktop dialogs of one world: alerts waiting for their answer, the progress dialog, and
/// the clipboard of a run without a video device.
class DesktopNativeDialogs : public Engine::Component {
public:
    std::deque<Alert> alerts;
    bool progressShown = false;
    std::string progressTitle, progressMessage;
    std::string pasteboard;

    // `_gui` is the registration handle, with 0 meaning not registered. Repeated calls with the
    // same value therefore neither register a second drawer nor unregister twice.
    void ShowProgress(bool show) {
        progressShown = show;
        if (show && !_gui) _gui = Engine::ImGuiLayer::Register([this] { DrawProgress(); });
        if (!show && _gui) {
            Engine::ImGuiLayer::Unregister(_gui);
            _gui = 0;
        }
    }

    static DesktopNativeDialogs* Find() {
        return Engine::World::TryCurrent() ? Engine::FindObjectOfType<DesktopNativeDialogs>(true) : nullptr;
    }
    // Returns null only when there is no current world, so callers must check. The holder outlives
    // scene loads, which keeps queued alerts and the progress dialog across a scene change.
    static DesktopNativeDialogs* Get() {
        if (DesktopNativeDialogs* found = Find()) return found;
        if (!Engine::World::TryCurrent()) return nullptr;
        Engine::GameObject* holder = Engine::GameObject::Create("NativeServicesDesktop");
        Engine::DontDestroyOnLoad(holder);
        return holder->AddComponent<DesktopNativeDialogs>();
    }

protected:
    // The registered drawer captures `this`, so it has to be unregistered before the component
    // goes away.
    void OnDestroy() override { ShowProgress(false); }
    void Update() override {
        if (alerts.empty()) return;
        Engine::Display* display = Engine::Display::Current();
        if (display && !display->IsHeadless()) {
            // The SDL call blocks until the box is closed, so the frame stands still meanwhile.
            // Returning afterwards limits a windowed run to one alert per frame.
            Answer(ShowMessageBox(alerts.front(), display->Window()));
            return;
        }
        if (!display) return;
        for (const SDL_Event& e : display->FrameEvents()) {
            // The queue is tested again for each event because `Answer` shortens it: two presses
            // in one frame answer two alerts, and a third press with nothing left is ignored.
            if (e.type != Engine::InputDriver::MessageBoxButtonEvent() || alerts.empty()) continue;
            Answer(e.user.code);
        }
    }

private:
    /// Raises the answer of the front alert: the text of button `index`; closing the box without
    /// a button counts as its last button.
    void Answer(int index) {
        // The alert leaves the queue before the event is raised, so a handler may show another
        // alert without disturbing the one being answered.
        Alert alert = std::move(alerts.front());
        alerts.pop_front();
        if (alert.buttons.empty()) return;
        // With two buttons, an index of -1 or 5 becomes 1, the last button.
        if (index < 0 || index >= static_cast<int>(alert.buttons.size()))
            index = static_cast<int>(alert.buttons.size()) - 1;
        NativeServicesProxy::alertButtonClickedEvent().Invoke(alert.buttons[static_cast<size_t>(index)]);
    }

    static int ShowMessageBox(const Alert& alert, SDL_Window* parent) {
        std::vector<SDL_MessageBoxButtonData> buttons;
        for (size_t i = 0; i < alert.buttons.size(); ++i) {
            SDL_MessageBoxButtonData b{};
            // The id is the button's position, so the value SDL reports can index `alert.buttons`
            // directly. The text is only borrowed, so `alert` must stay alive until the box
            // closes.
            b.buttonid = static_cast<int>(i);
            b.text = alert.buttons[i].c_str();
            // Return presses the first button and Escape the last; a single button gets both keys.
            if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i + 1 == alert.buttons.size()) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            buttons.push_back(b);
        }
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = parent;
        data.title = alert.title.c_str();
        data.message = alert.message.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            Core::MonoLog::LogWarning(Core::MonoLogChannel::PluginsException,
                                      std::string("Can`t show the alert: ") + SDL_GetError());
            // A box that could not be shown gives the same -1 as one closed without a button, so
            // the alert is answered with its last button and the queue moves on.
            return -1;
        }
        return pressed;
    }

    void DrawProgress() {
        if (!progressShown) return;
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        const ImVec2 size(360, 150);
        // Centres the box: on a 1280 by 720 screen its corner lands at 460, 285.
        ImGui::SetNextWindowPos(ImVec2((screen.x - size.x) / 2, (screen.y - size.y) / 2));
        ImGui::SetNextWindowSize(size);
        ImGui::Begin("##progressDialog", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav);
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 origin = ImGui::GetWindowPos();
        // A turning arc: three quarters of a ring in the accent colour.
        const ImVec2 centre(origin.x + 48, origin.y + size.y / 2);
        // The arc turns 6 radians a second, about one turn in 1.05 s, and the remainder keeps the
        // angle within one turn. Unscaled time keeps it turning when game time is slowed or
        // stopped.
        const float start = std::fmod(Engine::Time::UnscaledTime() * 6.0f, 6.2831853f);
        draw->PathArcTo(centre, 18, start, start + 4.7f, 32);
        const Engine::Color accent = Engine::SystemColors::Current().Accent;
        draw->PathStroke(ImGui::GetColorU32(ImVec4(accent.r, accent.g, accent.b, 1)), 0, 5);
        ImGui::SetCursorPos(ImVec2(90, 40));
        ImGui::PushTextWrapPos(size.x - 16);
        if (!progressTitle.empty()) ImGui::TextUnformatted(progressTitle.c_str());
        // A finished text item puts the cursor back at the left margin, so the message has to be
        // moved clear of the arc again.
        ImGui::SetCursorPosX(90);
        ImGui::TextUnformatted(progressMessage.c_str());
        ImGui::PopTextWrapPos();
        ImGui::End();
    }

    int _gui = 0;
};

const NativeServicesProxy::Registrar kDesktop([] { return std::make_unique<NativeServicesDesktopProxy>(); });

} // namespace

void NativeServicesDesktopProxy::showAlert(const std::string& title, const std::string& message,
                                           const std::vector<std::string>& buttons) {
    DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Get();
    // An alert without buttons could never raise an answer, so it is not queued.
    if (!dialogs || buttons.empty()) return;
    dialogs->alerts.push_back(Alert{title, message, buttons});
}

void NativeServicesDesktopProxy::showProgressDialog(const std::string& title, const std::string& message) {
    DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Get();
    if (!dialogs) return;
    dialogs->progressTitle = title;
    dialogs->progressMessage = message;
    // When the dialog is already shown, this only changes its texts.
    dialogs->ShowProgress(true);
}

void NativeServicesDesktopProxy::hideProgressDialog() {
    if (DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Find()) dialogs->ShowProgress(false);
}

void NativeServicesDesktopProxy::promptForPhoto(float, PluginPhotoPromptType, float, bool) {
    // The warning is logged once per proxy object, however often the prompt is requested.
    if (_photoPromptLogged) return;
    _photoPromptLogged = true;
    Core::MonoLog::LogWarning(Core::MonoLogChannel::Plugins, "There is no photo prompt on the desktop");
}

void NativeServicesDesktopProxy::resizeImageAtPath(const std::string&, float, int, int) {
    if (_resizeLogged) return;
    _resizeLogged = true;
    Core::MonoLog::LogWarning(Core::MonoLogChannel::Plugins, "Pictures are not resized on the desktop");
}

void NativeServicesDesktopProxy::setPasteboardString(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return;
    // Reached without a video device or when SDL refuses the text; the component then keeps it.
    if (DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Get()) dialogs->pasteboard = text;
}

std::string NativeServicesDesktopProxy::PasteboardString() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        // SDL hands over ownership of the buffer, so it is copied first and then released with
        // SDL's own function.
        SDL_free(text);
        return copy;
    }
    DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Find();
    return dialogs ? dialogs->pasteboard : std::string();
}

bool NativeServicesDesktopProxy::IsProgressDialogShown() {
    DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Find();
    return dialogs && dialogs->progressShown;
}

size_t NativeServicesDesktopProxy::PendingAlertCount() {
    DesktopNativeDialogs* dialogs = DesktopNativeDialogs::Find();
    return dialogs ? dialogs->alerts.size() : 0;
}

} // namespace Quarnix::NativeServices
