/*
 * Edits one line of UTF-8 text, with _caret a byte offset that the key handling moves by whole
 * characters. Typing and keys take effect only between OnSelect, which sets _focused, and EndEdit,
 * which clears it when the field is deselected, disabled or finished with Enter. A change stores
 * _text and _caret first, then calls Refresh to hand them to the Text component, then raises
 * OnValueChanged, so listeners find the field up to date. LateUpdate refreshes again, which keeps
 * the caret blinking.
 */
#include "engine/render/InputField.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Display.h"
#include "engine/render/EventSystem.h"
#include "engine/render/Text.h"

#include <cmath>

namespace Engine {

namespace {
// UTF-8 bytes after a character's first have the top bits 10: in "é" the second byte 0xA9 masks to
// 0x80, the first byte 0xC3 to 0xC0.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}
size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}
size_t PrevChar(const std::string& s, size_t i) {
    if (i == 0) return 0;
    do
        --i;
    while (i > 0 && IsContinuation(s[i]));
    return i;
}
size_t NextChar(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    do
        ++i;
    while (i < s.size() && IsContinuation(s[i]));
    return i;
}
void TextInputActive(bool on) {
    Display* d = Display::Current();
    if (!d || d->IsHeadless()) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
} // namespace

void InputField::SetText(std::string text) {
    // Whole characters are cut from the end, so the limit never leaves half a UTF-8 sequence
    // behind.
    if (CharacterLimit > 0)
        while (CountChars(text) > static_cast<size_t>(CharacterLimit))
            text.erase(PrevChar(text, text.size()));
    if (text == _text) return;
    _text = std::move(text);
    // Text given by code is typed on at its end.
    _caret = _text.size();
    Refresh();
    OnValueChanged.Invoke(_text);
}

void InputField::OnSelect(BaseEventData&) {
    if (!IsInteractable()) return;
    _focused = true;
    _caret = _text.size();
    TextInputActive(true);
    Refresh();
}

void InputField::OnDeselect(BaseEventData&) {
    EndEdit();
}

void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
}

void InputField::EndEdit() {
    // With the flag cleared before the event goes out, a second call (OnDisable after OnDeselect,
    // or one caused by a listener) does nothing, and OnEndEdit is raised once per edit.
    if (!_focused) return;
    _focused = false;
    TextInputActive(false);
    Refresh();
    OnEndEdit.Invoke(_text);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!_focused || !IsInteractable()) return;
    std::string typed;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed += c;
    if (CharacterLimit > 0) {
        // With a limit of 5 and 3 characters present, room is 2 and typing "abc" keeps "ab". The
        // std::min keeps the unsigned subtraction from wrapping when the text is already over the
        // limit.
        size_t room = CharacterLimit > 0
                          ? static_cast<size_t>(CharacterLimit) -
                                std::min(CountChars(_text), static_cast<size_t>(CharacterLimit))
                          : 0;
        size_t end = 0, n = 0;
        while (end < typed.size() && n < room) {
            end = NextChar(typed, end);
            ++n;
        }
        typed.resize(end);
    }
    if (typed.empty()) return;
    _text.insert(_caret, typed);
    _caret += typed.size();
    Refresh();
    OnValueChanged.Invoke(_text);
}

bool InputField::OnTextKey(int keycode) {
    if (!_focused) return false;
    switch (keycode) {
    case SDLK_BACKSPACE:
        if (_caret > 0) {
            size_t from = PrevChar(_text, _caret);
            _text.erase(from, _caret - from);
            _caret = from;
            Refresh();
            OnValueChanged.Invoke(_text);
        }
        return true;
    case SDLK_DELETE:
        if (_caret < _text.size()) {
            _text.erase(_caret, NextChar(_text, _caret) - _caret);
            Refresh();
            OnValueChanged.Invoke(_text);
        }
        return true;
    case SDLK_LEFT:
        _caret = PrevChar(_text, _caret);
        break;
    case SDLK_RIGHT:
        _caret = NextChar(_text, _caret);
        break;
    case SDLK_HOME:
        _caret = 0;
        break;
    case SDLK_END:
        _caret = _text.size();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        OnSubmit.Invoke(_text);
        // A listener may have moved the focus on already.
        if (!_focused) return true;
        if (EventSystem::Selected() == &GetGameObject())
            EventSystem::SetSelected(nullptr);
        else
            EndEdit();
        return true;
    default:
        return false;
    }
    Refresh();
    return true;
}

void InputField::Refresh() {
    if (Text* t = TextComponent.Get()) {
        size_t caret = _caret;
        if (Masked) {
            // The stars take one byte per character, so the byte offset must become a character
            // count: in "éa" a caret at byte 2 goes to 1.
            caret = CountChars(_text.substr(0, _caret));
            t->SetText(std::string(CountChars(_text), '*'));
        } else {
            t->SetText(_text);
        }
        // The caret shows for the first 0.6 s of each second; unscaled time is used, and -1 stands
        // for no caret.
        bool blinkOn = std::fmod(Time::UnscaledTime(), 1.0f) < 0.6f;
        t->SetCaret(_focused && blinkOn ? static_cast<int>(caret) : -1);
    }
    if (Graphic* p = Placeholder.Get()) p->SetEnabled(_text.empty() && !_focused);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Refresh();
}

} // namespace Engine
