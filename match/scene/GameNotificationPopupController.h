#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/UIPopUpController.h"

#include <string>

namespace Zolt::UI::Game::PopUps {

/// One big word over the pitch (GOAL, FOUL, DRAW, PENALTY KICKS) that closes itself. A goal's
/// banner also names the scoring team under the word, with its emblem.
class GameNotificationPopupController : public Quarnix::UI::UIPopUpController {
public:
    enum class ResultType { Goal = 0, Foul = 1, Draw = 2, Penalty = 3 };
    struct OpenArgs {
        ResultType Type = ResultType::Goal;
        /// For a goal: the scoring team's name ("tovo_flag_Brazil"); empty names none.
        std::string Team;
    };

    Engine::Ref<Engine::Text> _foulText;
    Engine::Ref<Engine::Text> _goalText;
    Engine::Ref<Engine::Text> _drawText;
    Engine::Ref<Engine::Text> _penaltyText;
    /// The band behind the word; it opens from a thin line when the pop-up opens.
    Engine::Ref<Engine::GameObject> _band;
    /// The scoring team's row under the word: emblem and name.
    Engine::Ref<Engine::GameObject> _teamRow;
    Engine::Ref<Engine::Image> _teamEmblem;
    Engine::Ref<Engine::Text> _teamName;

    /// The text object shown, or nullptr.
    Engine::Text* Shown() const { return _shown.Get(); }
    /// The word's size when it has settled.
    float FullSize() const { return _fullSize; }

    /// How the banner moves in: the band opens over `BandTime`, the word punches in from
    /// `PunchFrom` of its size with an elastic overshoot over `PunchTime`, the team row fades in
    /// after `TeamDelay`.
    static constexpr float BandTime = 0.25f;
    static constexpr float PunchFrom = 0.45f;
    static constexpr float PunchTime = 0.8f;
    static constexpr float TeamDelay = 0.2f;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;

private:
    void ShowTeam(const std::string& team);
    void Animate();

    Engine::Ref<Engine::Text> _shown;
    float _fullSize = 0;
};

/// The pause pop-up: continue or leave the match. Over a match that goes on (a cup's) it says so.
class GamePausePopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Button> _continueBtn;
    Engine::Ref<Engine::Button> _backBtn;
    Engine::Ref<Engine::Text> _titleText;
    /// The line under the title; shown only over a match that goes on.
    Engine::Ref<Engine::Text> _noteText;
    /// The card that rises in when the pop-up opens, and the panel drawn on it.
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::GameObject> _cardPanel;
    /// Where the panel and the title stand: with the title alone, or with the line under it.
    struct CardLayout {
        Engine::Vector2 PanelCenter;
        Engine::Vector2 PanelSize;
        float TitleY = 0;
    };
    CardLayout _plainLayout;
    CardLayout _noteLayout;
    Quarnix::Core::Event<> OnContinueClick;
    Quarnix::Core::Event<> OnBackClick;

    /// The match is not paused behind the pop-up: the title and the line under it say that it
    /// goes on, with the clock running (`shootout`: the time of each kick, a shoot-out has no clock).
    void ShowMatchGoesOn(bool shootout = false);
    bool IsMatchGoingOn() const { return _matchGoesOn; }
    /// The pause keys (P, and Escape as the back key) close it as CONTINUE does.
    static bool PauseKeyDown();

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void Update() override;
    void OnReleaseResources() override;

private:
    void WriteTexts();
    void Continue();

    int _continueHandler = 0;
    int _backHandler = 0;
    bool _matchGoesOn = false;
    bool _shootout = false;
};

} // namespace Zolt::UI::Game::PopUps
