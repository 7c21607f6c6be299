#pragma once

#include "app/PlayerInfo.h"
#include "match/scene/GameState.h"

#include <memory>

namespace Zolt::UI::Game::State {

/// Sets the camera and asks the mode to set the match up.
class GameInitState : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// Names the next player, then chooses between the user's turn and waiting for the other side.
class GameRedirectState : public GameState {
public:
    /// The player named as the next to play (may be empty).
    struct InitArgs {
        std::shared_ptr<Domain::PlayerInfo> PlayerInfo;
    };

protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    void Continue();
};

/// The user's turn.
class GameTurnState : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// Watches the user's move until the pitch is still.
class GamePlayState : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// The other side's turn.
class GameWaitState : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// Watches the other side's move until the pitch is still.
class GameSpectateState : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// The end of regular play or of the shoot-out.
class GameResultState : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Game::State
