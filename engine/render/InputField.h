#pragma once

#include "engine/UIEvent.h"
#include "engine/render/Selectable.h"

#include <string>

namespace Engine {

class Text;

/// One line of text entry. A press focuses it (SDL text input starts in a window); typed text
/// goes in at the caret; Backspace, Delete, Left, Right, Home and End edit; Enter or a press
/// elsewhere ends the edit. The placeholder shows while the text is empty.
class InputField : public Selectable, public ITextInputHandler {
public:
    Ref<Text> TextComponent;
    Ref<Graphic> Placeholder;
    /// Most characters the text may hold (0: no limit).
    int CharacterLimit = 0;
    /// Shows one '*' per character instead of the text (passwords).
    bool Masked = false;
    UIEvent<const std::string&> OnValueChanged;
    UIEvent<const std::string&> OnEndEdit;
    /// Enter was pressed in the field (raised before the edit ends).
    UIEvent<const std::string&> OnSubmit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    bool IsFocused() const { return _focused; }
    /// Caret position as a byte offset into the text.
    size_t CaretPosition() const { return _caret; }

    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnTextInput(const std::string& utf8) override;
    bool OnTextKey(int keycode) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Refresh();
    void EndEdit();
    std::string _text;
    size_t _caret = 0;
    bool _focused = false;
};

} // namespace Engine
