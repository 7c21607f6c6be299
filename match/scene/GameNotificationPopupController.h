#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "ui/UIPopUpController.h"

namespace Zolt::UI::Game::PopUps {

/// One big word over the pitch (GOAL, FOUL, DRAW, PENALTY KICKS) that closes itself.
class GameNotificationPopupController : public Quarnix::UI::UIPopUpController {
public:
    enum class ResultType { Goal = 0, Foul = 1, Draw = 2, Penalty = 3 };
    struct OpenArgs {
        ResultType Type = ResultType::Goal;
    };

    Engine::Ref<Engine::Text> _foulText;
    Engine::Ref<Engine::Text> _goalText;
    Engine::Ref<Engine::Text> _drawText;
    Engine::Ref<Engine::Text> _penaltyText;
    /// The band behind the word; it punches in when the pop-up opens.
    Engine::Ref<Engine::GameObject> _band;

    /// The text object shown, or nullptr.
    Engine::Text* Shown() const { return _shown.Get(); }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void Update() override;

private:
    Engine::Ref<Engine::Text> _shown;
    float _fullSize = 0;
    float _age = 0;
};

/// The pause pop-up: continue or leave the match.
class GamePausePopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Button> _continueBtn;
    Engine::Ref<Engine::Button> _backBtn;
    Quarnix::Core::Event<> OnContinueClick;
    Quarnix::Core::Event<> OnBackClick;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    int _continueHandler = 0;
    int _backHandler = 0;
};

} // namespace Zolt::UI::Game::PopUps
