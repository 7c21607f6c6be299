#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "match/MatchResult.h"
#include "ui/UIPopUpController.h"

#include <optional>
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
    /// WATCH REPLAY, under the panel; hidden unless the match was kept as a replay.
    Engine::Ref<Engine::Button> _watchReplay;
    Engine::Ref<Engine::Text> _youLoseText;
    Engine::Ref<Engine::Text> _youWinText;
    Engine::Ref<Engine::Text> _youWinTournamentText;
    Engine::Ref<Engine::Text> _tournamentText;
    Engine::Ref<Engine::Text> _scoreText;
    Engine::Ref<Engine::GameObject> _tournament;
    Engine::Ref<Engine::GameObject> _confetti;
    /// The panel that scales in when the pop-up opens.
    Engine::Ref<Engine::GameObject> _panel;
    Quarnix::Core::Event<> OnStartClick;
    Quarnix::Core::Event<> OnBackClick;
    Quarnix::Core::Event<> OnWatchReplayClick;
    /// Every result pop-up tells this as it opens (the replays offer WATCH REPLAY through it).
    static inline Quarnix::Core::Event<ResultPopupController&> Opening;

    void SetActiveStartButton(bool value);
    void SetActiveBackButton(bool value);
    /// The start button's caption, NEXT unless set ("PLAY AGAIN").
    void SetStartCaption(const std::string& caption);
    void SetActiveWatchReplayButton(bool value);
    /// The small line under the message.
    void SetScoreText(const std::string& text);
    void Closed() { Close(); }

    /// The score line of a finished match: "3 : 1 after full time"; after a shoot-out that followed
    /// a drawn match the two apart, "1 : 1 after full time, 3 : 4 on penalties"; a shoot-out on its
    /// own "3 : 4 on penalties". `final` is the match's one score, shoot-out goals included.
    static std::string ScoreLine(const Domain::MatchResult::Score& final, bool shootOut,
                                 const std::optional<Domain::MatchResult::Score>& fullTime);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    /// Half the distance between the two buttons' centres when both show.
    static constexpr float ButtonSpread = 150;
    void LayOutButtons();

    int _startHandler = 0;
    int _backHandler = 0;
    std::string _startCaption;
    int _watchReplayHandler = 0;
};

} // namespace Zolt::UI::Game::PopUps
