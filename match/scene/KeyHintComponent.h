#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <string>

namespace Zolt::UI::Game {

class GameSceneController;
class KeyAimComponent;

/// A small line near the bottom of the pitch that names the keys (or, with a game controller
/// plugged in, its sticks and buttons) while they can flick: during a turn on this device with
/// nothing over the match. It fades in and out rather than blinking at each change of turn.
class KeyHintComponent : public Engine::Component {
public:
    Engine::Ref<KeyAimComponent> Keys;
    /// The pill (with a canvas group for its fade) and its line.
    Engine::Ref<Engine::GameObject> _hint;
    Engine::Ref<Engine::Text> _text;

    /// Seconds of a full fade.
    static constexpr float FadeTime = 0.25f;
    /// The pill's opacity when shown: there to be read, not to cover the pitch.
    static constexpr float ShownAlpha = 0.85f;

    /// Whether the hint is on its way in (or in).
    bool Showing() const { return _showing; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    /// The line for the keyboard or the controller, in the language now in use.
    void Refresh();

    bool _showing = false;
    std::string _shown;
    float _alpha = 0;
};

/// The hint's canvas and pill in the match scene.
void BuildKeyHint(KeyAimComponent& keys);

} // namespace Zolt::UI::Game
