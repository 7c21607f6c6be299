#include "screens/SettingView.h"

#include "look/Look.h"

namespace Zolt::UI::Setting {

void SettingView::SetRightToLeft(bool rightToLeft) {
    if (rightToLeft == _rightToLeft) return;
    _rightToLeft = rightToLeft;
    for (auto& sided : Sided)
        if (Engine::GameObject* o = sided.Get()) Look::Mirror(*o);
    // The back arrow points the way the screen reads back.
    if (Engine::Button* back = BtnBack.Get())
        if (Engine::GameObject* glyph = back->GetGameObject().FindChild("Text"))
            if (auto* text = glyph->GetComponent<Engine::Text>()) text->SetText(rightToLeft ? "→" : "←");
}

} // namespace Zolt::UI::Setting
