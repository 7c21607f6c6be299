#pragma once

#include "app/Duration.h"
#include "app/GameTeam.h"
#include "app/GameType.h"
#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "modes/LeaveQuestion.h"
#include "modes/TournamentComponents.h"
#include "ui/UIProjectController.h"

#include <vector>

namespace Zolt::UI::Tournament {

/// The bracket's widgets: one group per round, first round first.
class TournamentView : public Quarnix::UI::QxComponent {
public:
    std::vector<Engine::Ref<Components::TournamentGroupComponent>> Groups;
    /// Per round, the lines from the user's slot to the next round (after the final, to the cup),
    /// shown when the user went that way.
    std::vector<std::vector<Engine::Ref<Engine::Image>>> Paths;
    Engine::Ref<Engine::Button> Back;
    Engine::Ref<Engine::Button> Start;
    Engine::Ref<Engine::Text> TournamentText;
    /// Where Start stands while the user plays on: "YOU ARE OUT" once the user lost.
    Engine::Ref<Engine::Text> OutText;
    /// The champion's moment when the user won the final: the user's emblem on the cup, the title
    /// and confetti over the bracket.
    Engine::Ref<Engine::GameObject> Champion;
    Engine::Ref<Engine::Image> ChampionTovo;
    Engine::Ref<Engine::Text> ChampionText;
    Engine::Ref<Engine::Text> ChampionTeamText;
};

/// The bracket between the matches of a cup ("Tournament").
class TournamentSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Tournament";

    /// A new cup: the user's team and the length of its matches.
    struct InitArgs {
        InitArgs() = default;
        InitArgs(UI::Game::GameTeam localTeam, Domain::Duration duration, Enums::GameType /*gameType*/)
            : LocalTeam(std::move(localTeam)), Duration(std::move(duration)) {}
        UI::Game::GameTeam LocalTeam;
        Domain::Duration Duration;
    };

    Engine::Ref<TournamentView> View;
    Quarnix::Core::Event<> BackClick;

    void OnBackClick() override {
        if (!BackClick.Empty()) BackClick.Invoke();
    }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// A state of the bracket scene.
class TournamentState : public Zolt::UI::UIZoltState<TournamentSceneController> {
public:
    TournamentView* View() {
        auto* c = Controller();
        return c ? c->View.Get() : nullptr;
    }
};

namespace States {

/// Shows the cup (drawing it first when none is under way) and waits for Start or back.
class TournamentInitState : public TournamentState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void StartMatch();
    void BackStep();
    void Leave();

    ::Zolt::UI::PopUps::LeaveQuestion _leaveQuestion;
    int _startHandler = 0;
    int _backHandler = 0;
    /// The cup was drawn as this bracket opened (from the cup's set-up), not kept from before.
    bool _drawnNow = false;
    Quarnix::Core::HandlerId _backClickHandler = 0;
};

} // namespace States

} // namespace Zolt::UI::Tournament
