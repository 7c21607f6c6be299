#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <string>

namespace Zolt::UI::Game {

class GameSceneController;

/// A short cue on the user's side of the pitch, under the top panel: "YOUR TURN" when the user's
/// turn begins, "TIME'S UP" when it ends without a flick. It pops in, holds and fades away; a flick
/// fades it at once. With two players on one device each turn is cued on its player's side and
/// names the player ("PLAYER 1", "PLAYER 2").
class TurnCueComponent : public Engine::Component {
public:
    enum class Cue { None, YourTurn, TimesUp };

    Engine::Ref<GameSceneController> Controller;
    /// The pill that pops in (with a canvas group for its fade), its face and its word.
    Engine::Ref<Engine::GameObject> _cue;
    Engine::Ref<Engine::Image> _face;
    Engine::Ref<Engine::Text> _text;

    static constexpr float InTime = 0.18f;
    static constexpr float HoldTime = 1.1f;
    static constexpr float OutTime = 0.35f;

    /// The cue shown last (it may have faded since), and whether it stood on the other side's half.
    Cue Last() const { return _last; }
    bool LastOnOtherSide() const { return _lastOther; }
    void Show(Cue cue, bool otherSide = false);
    /// Fades a showing cue out at once (the user flicked).
    void Hide();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// The side whose turn was cued last frame: 0 none, 1 the user's, 2 the other (two players).
    int _wasTurn = 0;
    bool _lastOther = false;
    float _leftX = 0;
    bool _placed = false;
    bool _flicked = false;
    bool _timeUpShown = false;
    Cue _last = Cue::None;
    Quarnix::Core::HandlerId _moveHandler = 0;
};

} // namespace Zolt::UI::Game
