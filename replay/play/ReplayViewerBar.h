#pragma once

#include "core/QxComponent.h"

#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"

namespace Zolt::Replay {

/// The viewer's controls over a replay's match: PAUSE (PLAY again), double speed, NEXT MOVE and
/// LEAVE, with the replay's time; a clear layer under them keeps the pointer off the discs, so
/// watching never flicks.
class ReplayViewerBar : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Button> BtnPause, BtnSpeed, BtnNext, BtnLeave;
    Engine::Ref<Engine::Text> TextTime;

    /// From now on every replay's match gets the bar.
    static void Install();

    void TogglePause();
    void ToggleSpeed();
    void NextMove();
    void Leave();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnReleaseResources() override;

private:
    void ShowState();
    void HidePauseButton();

    int _handlers[4] = {};
    bool _left = false;
};

} // namespace Zolt::Replay
