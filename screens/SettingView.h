#pragma once

#include "core/QxComponent.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "engine/render/Toggle.h"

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
};

} // namespace Zolt::UI::Setting
