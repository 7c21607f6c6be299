#pragma once

#include "engine/EngineSystem.h"
#include "engine/Ref.h"
#include "engine/UIEvent.h"
#include "engine/render/GameControllers.h"
#include "engine/render/PointerEventData.h"
#include "engine/render/Sdl.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Engine {

class EventSystem;
class GameObject;

/// Turns the frame's platform events into key state and pointer events. The mouse is the one
/// pointer: down, up, click, enter, exit, begin drag, drag, end drag and scroll go to the
/// topmost widget under it (else to the collider the main camera's ray hits) or the nearest
/// parent with a handler; while a drag is under way the wheel goes to the dragged object. Escape
/// is the back key.
///
/// Touch: the first finger on the screen is the pointer (SDL's mouse events made from touches
/// are left out, so a touch counts once); the fingers that come after it are only counted and
/// their movement summed for the frame (SecondaryTouchDelta). Game controllers: Controllers().
class InputSystem : public EngineSystem {
public:
    static InputSystem* Current();

    void OnInput() override;
    /// Handles one platform event now.
    void HandleEvent(const SDL_Event& event);

    // Keys (SDL key codes) and the pointer, for this frame.
    bool KeyDown(int keycode) const { return _keysDown.count(keycode) > 0; }
    bool KeyHeld(int keycode) const { return _keysHeld.count(keycode) > 0; }
    bool KeyUp(int keycode) const { return _keysUp.count(keycode) > 0; }
    Vector2 PointerPosition() const { return _data.Position; }
    bool ButtonHeld(int button) const { return _buttonsHeld.count(button) > 0; }
    bool ButtonDown(int button) const { return _buttonsDown.count(button) > 0; }
    bool ButtonUp(int button) const { return _buttonsUp.count(button) > 0; }
    const PointerEventData& Pointer() const { return _data; }
    /// The object under the pointer (a widget or a collider), or nullptr.
    GameObject* Hovered() const { return _data.PointerEnter.Get(); }
    bool IsPointerOverWidget() const { return _overWidget && _data.PointerEnter; }

    /// Fingers on the screen now, the pointer's included.
    int TouchCount() const { return static_cast<int>(_fingers.size()); }
    /// How far the fingers other than the pointer's moved in this frame, in pixels (y up).
    Vector2 SecondaryTouchDelta() const { return _secondaryDelta; }

    /// Called once a frame in the input phase, after the frame's events: the place for a
    /// component that acts on keys or controllers as pointer handlers act on the pointer, before
    /// the frame's physics steps.
    UIEvent<>& FrameInputListeners() { return _frameInput; }

    GameControllers& Controllers() { return _controllers; }
    const GameControllers& Controllers() const { return _controllers; }

    /// The back key went down in this frame.
    bool BackPressed() const { return _backPressed; }
    /// Called once for each back press, during the input phase.
    UIEvent<>& BackListeners() { return _back; }
    /// A back listener keeps this press to itself: nothing else sees the back key in this frame.
    void TakeBackPress() { _backPressed = false; }

    GameObject* Selected() const { return _selected.Get(); }
    void Select(GameObject* object);
    /// Set by the immediate-mode interface while it wants the pointer: presses skip the widgets.
    void SetGuiCapturesPointer(bool captures) { _guiCaptures = captures; }

private:
    void Move(Vector2 position);
    void Press(PointerButton button);
    void Release();
    void Hover(GameObject* target);
    void Finger(const SDL_TouchFingerEvent& finger, Uint32 type, bool allowed);
    float DragThreshold() const;

    PointerEventData _data;
    bool _pressed = false;
    bool _overWidget = false;
    bool _guiCaptures = false;
    bool _backPressed = false;
    std::set<int> _keysDown, _keysHeld, _keysUp;
    std::set<int> _buttonsDown, _buttonsHeld, _buttonsUp;
    UIEvent<> _back;
    UIEvent<> _frameInput;
    Ref<GameObject> _selected;
    Ref<GameObject> _lastPress;
    /// The finger that is the pointer (SDL finger id), when a touch is.
    std::optional<SDL_FingerID> _pointerFinger;
    /// Every finger on the screen and where it is (screen pixels).
    std::map<SDL_FingerID, Vector2> _fingers;
    Vector2 _secondaryDelta;
    GameControllers _controllers;
};

} // namespace Engine
