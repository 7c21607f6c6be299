#pragma once

#include "core/QxComponent.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "engine/render/Toggle.h"

#include <vector>

namespace Zolt::UI::Setting {

/// The settings scene's widgets, set when the scene is built.
class SettingView : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Toggle> TglMusics;
    Engine::Ref<Engine::Toggle> TglSoundEffects;
    Engine::Ref<Engine::Button> BtnChangeLenguage;
    Engine::Ref<Engine::Button> BtnBack;
    Engine::Ref<Engine::Button> BtnLogOut;
    /// The computer opponent's level: each press goes EASY, NORMAL, HARD, EASY...
    Engine::Ref<Engine::Button> BtnComputerLevel;
    Engine::Ref<Engine::Text> TextComputer;
    Engine::Ref<Engine::Text> TextComputerLevel;
    Engine::Ref<Engine::Text> TextSettings;
    Engine::Ref<Engine::Text> TextLanguage;
    Engine::Ref<Engine::Text> TextChange;
    Engine::Ref<Engine::Text> TextMusic;
    Engine::Ref<Engine::Text> TextOffMusic;
    Engine::Ref<Engine::Text> TextOnMusic;
    Engine::Ref<Engine::Text> TextSoundEffects;
    Engine::Ref<Engine::Text> TextOffSoundEffects;
    Engine::Ref<Engine::Text> TextOnSoundEffects;
    /// The log-out row, shown only while the user is signed in.
    Engine::Ref<Engine::GameObject> ItemLogOut;
    /// What stands left or right of the middle: the rows' labels and controls and the back button.
    std::vector<Engine::Ref<Engine::GameObject>> Sided;

    /// Lays the scene out for reading from the right (labels on the right, their controls on the
    /// left, the back button at the top right pointing right) or from the left.
    void SetRightToLeft(bool rightToLeft);
    bool IsRightToLeft() const { return _rightToLeft; }

private:
    bool _rightToLeft = false;
};

} // namespace Zolt::UI::Setting
