#pragma once

#include "app/Duration.h"
#include "app/GameType.h"
#include "app/PhysicsType.h"
#include "core/Event.h"
#include "core/TypeKey.h"
#include "match/GameModel.h"
#include "screens/ConfigurationView.h"
#include "ui/UIProjectController.h"

#include <any>
#include <functional>
#include <optional>

namespace Zolt::UI::Configuration {

/// Between the menu and a match: a team and a formation for each side and the match's length.
/// Which sides and selectors it shows depends on the game type it was opened for.
class ConfigurationSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Config";

    /// The scene's argument.
    struct InitArgs {
        explicit InitArgs(Enums::GameType gameType) : GameType(gameType) {}
        Enums::GameType GameType;
    };

    using GameTeam = Zolt::UI::Game::GameModel::GameTeam;

    Engine::Ref<ConfigurationView> View;
    /// Raised by the back key; the active state subscribes to it.
    Quarnix::Core::Event<> BackClick;

    /// The match scene and the argument record it takes, registered by the match scene.
    static inline Quarnix::Core::TypeKey GameScene;
    static inline std::function<std::any(GameTeam localTeam, GameTeam opponentTeam, Domain::Duration duration,
                                         Enums::GameType gameType)>
        MakeGameArgs;
    /// Completes the argument record of an online match once the opponent is found: the
    /// opponent's team, the pitch (none: the match draws one) and the game type.
    static inline std::function<void(std::any& args, const GameTeam& opponentTeam,
                                     std::optional<Enums::PhysicsType> pitch, Enums::GameType gameType)>
        CompleteGameArgs;
    /// The user's team in such a record.
    static inline std::function<GameTeam(const std::any& args)> LocalTeamOf;
    /// The tournament's bracket scene and the argument record that starts a new cup, registered by
    /// the bracket scene.
    static inline Quarnix::Core::TypeKey TournamentScene;
    static inline std::function<std::any(GameTeam localTeam, Domain::Duration duration,
                                         Enums::GameType gameType)>
        MakeTournamentArgs;

    void OnBackClick() override {
        UIProjectController::OnBackClick();
        if (!BackClick.Empty()) BackClick.Invoke();
    }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Configuration
