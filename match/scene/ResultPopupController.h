#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "ui/UIPopUpController.h"

#include <string>

namespace Zolt::UI::Game::PopUps {

/// The end of a match: a win or lose text, confetti on a win, back and start buttons.
class ResultPopupController : public Quarnix::UI::UIPopUpController {
public:
    enum class ResultType { Win = 0, Lose = 1, WinTournament = 2 };
    struct OpenArgs {
        OpenArgs() = default;
        OpenArgs(ResultType resultType, std::string message)
            : Type(resultType), Message(std::move(message)) {}
        ResultType Type = ResultType::Win;
        std::string Message;
    };

    Engine::Ref<Engine::Button> _start;
    Engine::Ref<Engine::Button> _back;
    Engine::Ref<Engine::Text> _youLoseText;
    Engine::Ref<Engine::Text> _youWinText;
    Engine::Ref<Engine::Text> _youWinTournamentText;
    Engine::Ref<Engine::Text> _tournamentText;
    Engine::Ref<Engine::Text> _scoreText;
    Engine::Ref<Engine::GameObject> _tournament;
    Engine::Ref<Engine::GameObject> _confetti;
    Quarnix::Core::Event<> OnStartClick;
    Quarnix::Core::Event<> OnBackClick;

    void SetActiveStartButton(bool value);
    void SetActiveBackButton(bool value);
    /// The final score under the message ("3 : 1").
    void SetScoreText(const std::string& text);
    void Closed() { Close(); }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;
    void Update() override;

private:
    int _startHandler = 0;
    int _backHandler = 0;
};

} // namespace Zolt::UI::Game::PopUps
