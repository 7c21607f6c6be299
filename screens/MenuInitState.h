#pragma once

#include "screens/MenuState.h"

#include <array>

namespace Zolt::UI::Menu::States {

/// The idle menu: waits for one of its buttons (the seven of the modes, the leaderboard and the
/// settings, and QUIT) or the back key.
class MenuInitState : public MenuState {
public:
    void OnSinglePlayer();
    void OnTwoPlayer();
    void OnTournament();
    void OnNetPlay();
    void OnPenaltyKicks();
    void OnLeaderboard();
    void OnSetting();
    /// QUIT: the game ends, as with the back key.
    void OnQuit();
    void OnBackClick();

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;
    /// An online match under way was kept by an earlier run: the sign-in goes back into it.
    void OnScheduledUpdate() override;

private:
    enum ButtonIndex {
        SinglePlayer,
        TwoPlayer,
        Tournament,
        NetPlay,
        PenaltyKicks,
        Leaderboard,
        Replays,
        Setting,
        Quit,
        Count
    };
    Engine::Button* ButtonAt(int index);
    /// Removes the handler of one button, so that a second tap during the scene change does nothing.
    void Unsubscribe(int index);
    void WriteTexts();
    void OnReplays();

    std::array<int, Count> _handlers{};
    int _backHandler = 0;
};

} // namespace Zolt::UI::Menu::States
