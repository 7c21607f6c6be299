/*
 * Works from a frame input listener that lives while the component is enabled. Each frame it
 * collects the discs that may be flicked, forgets a pick that is no longer among them, and turns
 * keys and controller into a pick, a direction and a strength. Those two values are kept here
 * between frames, while the disc is told the matching drag point every time, so its own aim is up
 * to date when the flick releases it.
 */
#include "match/KeyAimComponent.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Input.h"
#include "engine/render/InputSystem.h"
#include "engine/render/Sdl.h"
#include "match/PlayersController.h"
#include "ui/UIManager.h"
#include "ui/UIPopUpController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zolt::UI::Game {

using Components::PlayerComponent;
using Engine::Input;
using Engine::Vector3;

namespace {
constexpr float DegToRad = 0.017453292519943295f;

/// A pop-up with its glass (pause, result, hints) is over the match.
bool PopUpOver() {
    for (const auto& p : Quarnix::UI::UIManager::Instance().PopUps())
        if (p && p->Glass() && p->GetGameObject().ActiveInHierarchy()) return true;
    return false;
}

/// -1, 0 or 1: which of the two keys is held (a press in this frame counts as held).
int HeldAxis(int negative, int positive) {
    auto held = [](int key) { return Input::GetKey(key) || Input::GetKeyDown(key); };
    // Both keys held cancel to 0, which Stepped treats the same as no key held.
    return (held(positive) ? 1 : 0) - (held(negative) ? 1 : 0);
}
int PressedAxis(int negative, int positive) {
    return (Input::GetKeyDown(positive) ? 1 : 0) - (Input::GetKeyDown(negative) ? 1 : 0);
}

/// A press moves by `step`; held past the delay, the value moves on at `speed` a second.
float Stepped(int pressed, int held, float& heldFor, float step, float speed) {
    if (held == 0) {
        heldFor = 0;
        return 0;
    }
    float change = static_cast<float>(pressed) * step;
    // Unscaled time keeps the repeat speed independent of the game's time scale.
    float dt = Engine::Time::UnscaledDeltaTime();
    if (pressed == 0) {
        heldFor += dt;
        // At a speed of 90 and a frame of 0.02 s the value moves by 1.8 in that frame.
        if (heldFor > KeyAimComponent::HoldDelay) change = static_cast<float>(held) * speed * dt;
    } else {
        // A new press starts the delay again, so changing direction begins with one single step.
        heldFor = 0;
    }
    return change;
}
} // namespace

std::vector<PlayerComponent*> KeyAimComponent::Flickable() const {
    std::vector<PlayerComponent*> discs;
    PlayersController* players = Players.Get();
    if (!players) return discs;
    // A disc can be reached through a team list and as a penalty player. Listed twice it could
    // trap Cycle, which looks up the first occurrence and might step onto the same disc again. The
    // order of adding is the picking order.
    auto add = [&discs](PlayerComponent* p) {
        if (p && p->CanShoot() && p->GetGameObject().ActiveInHierarchy() &&
            std::find(discs.begin(), discs.end(), p) == discs.end())
            discs.push_back(p);
    };
    for (const auto& p : players->_localPlayers)
        add(p.Get());
    for (const auto& p : players->_remotePlayers)
        add(p.Get());
    add(players->LocalPenaltyPlayer());
    add(players->RemotePenaltyPlayer());
    return discs;
}

bool KeyAimComponent::Listening() const {
    return IsActiveAndEnabled() && Engine::Time::TimeScale() > 0 && !PopUpOver() && !Flickable().empty();
}

void KeyAimComponent::OnEnable() {
    if (auto* input = Engine::InputSystem::Current())
        _listener = input->FrameInputListeners().AddListener([this] { ReadInput(); });
}

void KeyAimComponent::OnDisable() {
    StopListening();
    Drop();
}

void KeyAimComponent::OnDestroy() {
    StopListening();
}

void KeyAimComponent::StopListening() {
    // The input system may be gone already, and an id of 0 means nothing is registered, so a
    // second call from OnDestroy after OnDisable does nothing.
    if (auto* input = Engine::InputSystem::Current(); input && _listener)
        input->FrameInputListeners().RemoveListener(_listener);
    _listener = 0;
}

void KeyAimComponent::Drop() {
    if (PlayerComponent* disc = _picked.Get())
        if (disc->CanShoot()) disc->CancelAim();
    _picked = nullptr;
}

void KeyAimComponent::Pick(PlayerComponent* disc) {
    // Picking the same disc again, as Cycle does with a list of one, leaves its drag alone but
    // resets direction and strength below.
    if (PlayerComponent* old = _picked.Get(); old && old != disc && old->CanShoot()) old->CancelAim();
    _picked = disc;
    _strength = StartStrength;
    _degrees = 0;
    if (PlayersController* players = Players.Get())
        if (auto* ball = players->Ball()) {
            Vector3 to = ball->GetTransform().Position() - disc->GetTransform().Position();
            // A ball 3 to the right and 3 up gives 45 degrees. When the two centres coincide there
            // is no direction, and the 0 set above stays.
            if (to.Magnitude() > 1e-4f) _degrees = std::atan2(to.y, to.x) / DegToRad;
        }
    ShowAim(_strength);
}

void KeyAimComponent::Cycle(const std::vector<PlayerComponent*>& discs, int step) {
    auto at = std::find(discs.begin(), discs.end(), _picked.Get());
    int n = static_cast<int>(discs.size());
    // The list must not be empty, which ReadInput checks beforehand. Adding `n` keeps the
    // remainder from going negative: one step back from index 0 of 5 gives (0 - 1 + 5) % 5 = 4.
    // With no current pick, forward starts at the first disc and backward at the last.
    int i =
        at == discs.end() ? (step > 0 ? 0 : n - 1) : (static_cast<int>(at - discs.begin()) + step + n) % n;
    Pick(discs[static_cast<size_t>(i)]);
}

void KeyAimComponent::ShowAim(float strength) {
    PlayerComponent* disc = _picked.Get();
    if (!disc) return;
    // The point a drag would have reached: behind the disc, away from where it is to go.
    Vector3 at = disc->GetTransform().Position();
    float r = _degrees * DegToRad;
    // At 0 degrees and strength 2 the drag point lies 2 units to the left of the disc, which sends
    // it to the right.
    disc->DragTo({at.x - std::cos(r) * strength, at.y - std::sin(r) * strength, at.z});
}

void KeyAimComponent::ReadInput() {
    std::vector<PlayerComponent*> discs = Flickable();
    PlayerComponent* picked = _picked.Get();
    if (picked && std::find(discs.begin(), discs.end(), picked) == discs.end()) {
        // The turn moved on (or the disc was flicked some other way): its aim went with it.
        _picked = nullptr;
        picked = nullptr;
    }
    if (discs.empty() || Engine::Time::TimeScale() <= 0 || PopUpOver()) {
        // Forgetting the hold times means a key kept down through a pause waits out the hold delay
        // again.
        _turnHeld = _strengthHeld = 0;
        return;
    }
    // A pointer drag under way is the player's aim; the keys leave it alone.
    for (PlayerComponent* d : discs)
        if (d->IsDragged()) return;

    const bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
    int cycle = 0;
    if (Input::GetKeyDown(SDLK_TAB)) cycle = shift ? -1 : 1;
    if (Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
        Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ||
        Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        cycle = 1;
    // Tested last, so a left button overrides a right one or Tab in the same frame.
    if (Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
        Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
        Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP))
        cycle = -1;

    const float stickX = Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTX);
    const float stickY = Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTY);
    // Measured on the length of the deflection, so the dead zone is round and diagonals count like
    // straight pushes.
    const bool stick = std::hypot(stickX, stickY) >= StickDeadZone;
    const float trigger = std::max(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                                   Input::GetControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    const bool flick =
        Input::GetKeyDown(SDLK_SPACE) || Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_A);

    if (cycle != 0) {
        // Unlike the press that wakes the aim below, a change of disc falls through, so a turn or
        // a flick in the same frame applies to the new disc.
        Cycle(discs, cycle);
        picked = _picked.Get();
    } else if (!picked) {
        bool wake =
            Input::GetKeyDown(SDLK_LEFT) || Input::GetKeyDown(SDLK_RIGHT) || Input::GetKeyDown(SDLK_UP) ||
            Input::GetKeyDown(SDLK_DOWN) || Input::GetKeyDown(SDLK_SPACE) ||
            Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_A) || stick || trigger >= TriggerDeadZone;
        if (!wake) return;
        // The disc nearest the ball.
        PlayerComponent* nearest = discs.front();
        if (PlayersController* players = Players.Get(); players && players->Ball()) {
            Vector3 ball = players->Ball()->GetTransform().Position();
            float best = std::numeric_limits<float>::max();
            for (PlayerComponent* d : discs)
                if (float m = (d->GetTransform().Position() - ball).Magnitude(); m < best) {
                    best = m;
                    nearest = d;
                }
        }
        Pick(nearest);
        picked = _picked.Get();
        // The press that picked the disc does nothing else, but the controller aims at once.
        if (!stick && trigger < TriggerDeadZone) return;
    }
    if (!picked) return;

    const float minStrength = PlayerComponent::MinShootDistance;
    const float maxStrength = PlayerComponent::MaxDragDistance;
    float turn = Stepped(PressedAxis(SDLK_RIGHT, SDLK_LEFT), HeldAxis(SDLK_RIGHT, SDLK_LEFT), _turnHeld,
                         TurnStep, TurnSpeed);
    float stronger = Stepped(PressedAxis(SDLK_DOWN, SDLK_UP), HeldAxis(SDLK_DOWN, SDLK_UP), _strengthHeld,
                             StrengthStep, StrengthSpeed);
    // fmod keeps the sign of its argument, hence the added turn: from 1 degree, one press of Right
    // gives 1 - 3 + 360 = 358.
    _degrees = std::fmod(_degrees + turn + 360.0f, 360.0f);
    _strength = std::clamp(_strength + stronger, minStrength, maxStrength);
    // The stick points where the disc is to go (its y grows downwards, the pitch's upwards).
    if (stick) _degrees = std::atan2(-stickY, stickX) / DegToRad;
    // A trigger sets the strength while it is pressed; let go, the keys' strength is back.
    float strength = _strength;
    // A trigger pressed halfway gives the strength midway between the shortest and the longest
    // drag.
    if (trigger >= TriggerDeadZone)
        strength = minStrength + std::min(trigger, 1.0f) * (maxStrength - minStrength);
    ShowAim(strength);
    if (flick) {
        // Cleared before the release, so whatever the flick sets off finds no disc picked. The aim
        // was shown just above, so the disc is released with this frame's values.
        _picked = nullptr;
        picked->Release();
    }
}

} // namespace Zolt::UI::Game
