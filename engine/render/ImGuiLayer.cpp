/*
 * Owns a Dear ImGui context and runs the registered draw callbacks inside one ImGui frame. OnInput
 * feeds the frame's events, either to the SDL2 platform backend when there is a window or into the
 * layer's own pointer and key state when there is none. OnGui then starts the frame, runs the
 * callbacks, renders, and tells InputSystem whether ImGui claims the pointer. Each entry point
 * makes this context current before it touches ImGui's state, since that state is global.
 */
#include "engine/render/ImGuiLayer.h"

#include "engine/LogStream.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Display.h"
#include "engine/render/FontCache.h"
#include "engine/render/InputSystem.h"
#include "engine/render/SystemColors.h"

#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>

namespace Engine {

namespace {
// The factor multiplies the colour's own alpha, so a half transparent colour at 0.96 ends at 0.48.
ImVec4 ToIm(Color c, float alpha = 1) {
    return {c.r, c.g, c.b, c.a * alpha};
}

void ApplyStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 10;
    style.FrameRounding = 8;
    style.GrabRounding = 8;
    style.WindowPadding = {14, 12};
    style.FramePadding = {10, 6};
    style.WindowBorderSize = 0;
    style.Colors[ImGuiCol_ModalWindowDimBg] = {0, 0, 0, 0.45f};
}

/// The colours follow the program's SystemColors, read at every frame.
void ApplyColors() {
    const SystemColors& theme = SystemColors::Current();
    ImVec4* c = ImGui::GetStyle().Colors;
    c[ImGuiCol_WindowBg] = ToIm(theme.Background, 0.96f);
    c[ImGuiCol_PopupBg] = ToIm(theme.Background, 0.98f);
    c[ImGuiCol_TitleBg] = ToIm(theme.Dark);
    c[ImGuiCol_TitleBgActive] = ToIm(theme.Base);
    c[ImGuiCol_Button] = ToIm(theme.Accent);
    c[ImGuiCol_ButtonHovered] = ToIm(theme.AccentPressed);
    c[ImGuiCol_ButtonActive] = ToIm(theme.AccentPressed, 0.8f);
    c[ImGuiCol_FrameBg] = ToIm(theme.Dark);
    c[ImGuiCol_Text] = ToIm(theme.Text);
    c[ImGuiCol_Header] = ToIm(theme.Base);
    c[ImGuiCol_HeaderHovered] = ToIm(theme.Light);
}

// Tells ImGui which KeysDown slot stands for which key. The slots are SDL scancodes, the same
// index OnInput writes, so the two must change together. With a window the platform backend sets
// up its own mapping.
void MapKeys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
}
} // namespace

ImGuiLayer::ImGuiLayer(std::shared_ptr<DisplayBackend> backend) : _backend(std::move(backend)) {
    // Remembered so that creating a second layer doesn't take the current context away from the
    // first one; it is restored at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui neither loads nor saves window positions and writes no log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::error_code ec;
    // Latin and Hebrew, so right-to-left texts show in the immediate-mode windows too.
    static const ImWchar glyphs[] = {0x0020, 0x024F, 0x0590, 0x05FF, 0x2000, 0x206F, 0};
    // The error_code overload keeps a failed lookup from throwing; with no font added, ImGui uses
    // its built-in one. The glyph ranges are static because the atlas keeps the pointer and reads
    // it later, when it is built.
    if (std::filesystem::is_regular_file(FontCache::RegularFont, ec))
        io.Fonts->AddFontFromFileTTF(FontCache::RegularFont, 17.0f, nullptr, glyphs);
    ApplyStyle();
    // A backend without a window, such as HeadlessBackend, leaves _platformBackend false, and that
    // flag picks the input path from here on.
    if (_backend && _backend->Window())
        _platformBackend = ImGui_ImplSDL2_InitForSDLRenderer(_backend->Window());
    if (!_platformBackend) MapKeys(io);
    if (_backend) _rendererBackend = ImGui_ImplSDLRenderer_Init(_backend->Renderer());
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
    Shutdown();
}

void ImGuiLayer::Shutdown() {
    // Both OnShutdown and the destructor come here; the cleared context makes the second call do
    // nothing. The backends go before the context because they keep their data in it.
    if (!_context) return;
    ImGui::SetCurrentContext(_context);
    if (_rendererBackend) ImGui_ImplSDLRenderer_Shutdown();
    if (_platformBackend) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
    _context = nullptr;
}

void ImGuiLayer::OnShutdown() {
    Shutdown();
}

ImGuiLayer* ImGuiLayer::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetSystem<ImGuiLayer>() : nullptr;
}

int ImGuiLayer::Register(std::function<void()> draw) {
    ImGuiLayer* layer = Current();
    return layer ? layer->AddDrawCallback(std::move(draw)) : 0;
}

void ImGuiLayer::Unregister(int id) {
    if (ImGuiLayer* layer = Current()) layer->RemoveDrawCallback(id);
}

int ImGuiLayer::AddDrawCallback(std::function<void()> draw) {
    // Ids start at 1, which leaves 0 free for Register to mean that no layer took the callback.
    _callbacks.emplace_back(++_nextId, std::move(draw));
    return _nextId;
}

void ImGuiLayer::RemoveDrawCallback(int id) {
    std::erase_if(_callbacks, [id](const auto& c) { return c.first == id; });
}

void ImGuiLayer::OnInput() {
    if (!_context) return;
    Display* display = Display::Current();
    if (!display) return;
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    for (const SDL_Event& e : display->FrameEvents()) {
        if (_platformBackend) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            continue;
        }
        switch (e.type) {
        case SDL_MOUSEMOTION:
            _mouseX = static_cast<float>(e.motion.x);
            _mouseY = static_cast<float>(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // ImGui numbers left 0, right 1 and middle 2, while SDL has middle before right.
            // Buttons other than left and right share slot 2.
            int i = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            _mouseX = static_cast<float>(e.button.x);
            _mouseY = static_cast<float>(e.button.y);
            _held[i] = e.type == SDL_MOUSEBUTTONDOWN;
            // A press and its release can arrive in the same frame, which leaves _held false. This
            // flag keeps the press until FeedOffscreen has shown it to ImGui.
            if (_held[i]) _pressedThisFrame[i] = true;
            break;
        }
        case SDL_MOUSEWHEEL:
            io.MouseWheel += static_cast<float>(e.wheel.y);
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sc = e.key.keysym.scancode;
            if (sc >= 0 && sc < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[sc] = e.type == SDL_KEYDOWN;
            break;
        }
        default:
            break;
        }
    }
}

void ImGuiLayer::FeedOffscreen() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(_backend->Width()), static_cast<float>(_backend->Height())};
    io.DisplayFramebufferScale = {1, 1};
    // ImGui requires a time step above zero, and the unscaled delta may be zero.
    io.DeltaTime = std::max(1e-4f, Time::UnscaledDeltaTime());
    io.MousePos = {_mouseX, _mouseY};
    for (int i = 0; i < 3; ++i) {
        // For a click within one frame _held is false and the flag true, so ImGui sees the button
        // down now and up in the next frame, which it counts as a click.
        io.MouseDown[i] = _held[i] || _pressedThisFrame[i];
        _pressedThisFrame[i] = false;
    }
}

void ImGuiLayer::OnGui() {
    if (!_context || !_backend || !_rendererBackend) return;
    if (_callbacks.empty()) {
        // Gives the pointer back when the last callback is gone; otherwise a claim from the last
        // drawn frame would stay in force.
        _wantsPointer = false;
        if (InputSystem* input = InputSystem::Current()) input->SetGuiCapturesPointer(false);
        return;
    }
    ImGui::SetCurrentContext(_context);
    // The backends' new-frame calls come before ImGui::NewFrame, which needs a built font atlas,
    // display size and time step. The renderer's call builds the font texture when it is first
    // needed.
    ImGui_ImplSDLRenderer_NewFrame();
    if (_platformBackend)
        ImGui_ImplSDL2_NewFrame();
    else
        FeedOffscreen();
    ApplyColors();
    ImGui::NewFrame();
    // Works on a copy, so a callback may register or unregister others without upsetting the loop.
    // One added now first draws in the next frame; one removed now may still run in this one.
    auto callbacks = _callbacks;
    for (auto& [id, draw] : callbacks) {
        try {
            if (draw) draw();
        } catch (const std::exception& e) {
            // The callback may have thrown between a Begin and its End. This closes what it left
            // open, so the remaining callbacks and Render find balanced stacks.
            ImGui::ErrorCheckEndFrameRecover(nullptr);
            LogStream::Exception(std::string("Exception in an immediate-mode draw callback: ") + e.what());
        }
    }
    ImGui::Render();
    SDL_RenderSetClipRect(_backend->Renderer(), nullptr);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    // NewFrame worked this out from the windows of the frame before, so a window that has just
    // appeared claims the pointer one frame late.
    _wantsPointer = ImGui::GetIO().WantCaptureMouse;
    if (InputSystem* input = InputSystem::Current()) input->SetGuiCapturesPointer(_wantsPointer);
}

} // namespace Engine
