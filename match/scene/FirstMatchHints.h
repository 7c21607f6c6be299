#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Button.h"
#include "engine/render/Text.h"

namespace Zolt::UI::Game {

class GameSceneController;

/// The hints of the user's very first match: how to aim and flick, with the pointer (drag back from
/// a disc and let go) and with the keys, on a card at the foot of the pitch. The card comes when the
/// user's first turn begins and only once for the user: the user's settings keep that it was shown.
/// GOT IT puts it away, and so does the user's first flick. A replay being watched never shows it.
class FirstMatchHints : public Engine::Component {
public:
    /// Whether this run offers the hints at all: the game's own windowed runs do; scripted runs,
    /// tools and tests only when they ask (`--hints`), so that their matches and pictures stay the same.
    static inline bool Offered = false;

    Engine::Ref<GameSceneController> Controller;
    Engine::Ref<Engine::GameObject> _card;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _drag;
    Engine::Ref<Engine::Text> _keys;
    Engine::Ref<Engine::Button> _gotIt;

    /// Keeps the hints away from this match (it is a replay, not the user's play).
    void Withhold() { _withheld = true; }
    bool Showing() const;
    /// Puts the card away (GOT IT, the first flick).
    void Dismiss();
    /// Writes the card's texts in the language in use.
    void WriteTexts();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Show();

    bool _withheld = false;
    bool _shown = false;
    Quarnix::Core::HandlerId _moveHandler = 0;
    int _gotItHandler = 0;
};

} // namespace Zolt::UI::Game
