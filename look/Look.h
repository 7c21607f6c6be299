#pragma once

#include "app/LocalisedTextWithRTLSupport.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <string>

/// The one look of every screen: the palette, the type scale and the widget builders the scenes
/// are made of. Positions are in the 1280 × 720 reference layout, origin lower left.
namespace Zolt::UI::Look {

// Type scale (layout units).
inline constexpr float TitleSize = 112;
inline constexpr float HeadingSize = 40;
inline constexpr float ButtonTextSize = 26;
inline constexpr float BodySize = 22;
inline constexpr float SmallSize = 16;

inline constexpr float ButtonRadius = 18;

enum class ButtonKind { Primary, Secondary };

/// A root object with a full-window canvas at `sortingOrder` and a main camera if `withCamera`.
Engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
/// The scene's camera (tagged MainCamera) and its input event dispatcher.
void SceneBasics(float orthographicSize = 10);
/// A child covering its parent.
Engine::GameObject* Fill(Engine::GameObject* parent, const std::string& name);
/// A child of `size` whose centre sits at `center` of the reference layout.
Engine::GameObject* Place(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                          Engine::Vector2 size);
Engine::Image* Shape(Engine::GameObject* object, Engine::Color color, float radius = 0, float outline = 0,
                     Engine::Color outlineColor = Engine::Color::White());
Engine::Text* Label(Engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    bool bold, Engine::Color color, Engine::Vector2 center, Engine::Vector2 box);
/// A label for a text of the language files: its size follows the language's size map and
/// right-to-left languages are shaped for reading (see LocalisedTextWithRTLSupport).
Gorvane::Components::LocalisedTextWithRTLSupport*
LocalisedLabel(Engine::GameObject* parent, const std::string& name, const std::string& text, float size,
               bool bold, Engine::Color color, Engine::Vector2 center, Engine::Vector2 box);
/// A large rounded button with a localised caption. Every press clicks unless `clicks` is false (for
/// screens whose handlers play the click themselves).
Engine::Button* MakeButton(Engine::GameObject* parent, const std::string& name, const std::string& caption,
                           Engine::Vector2 center, Engine::Vector2 size, ButtonKind kind, bool clicks = true);
/// Writes the caption of a button made by MakeButton.
void SetCaption(Engine::Button* button, const std::string& caption);
/// A panel opening: it fades in and rises into place (tweens on the panel, on real time, so a
/// pause pop-up opens while the game stands still).
void PopIn(Engine::GameObject& panel, float time = 0.28f);
/// A round button showing one glyph (arrows, back, settings); its handlers play the click.
Engine::Button* RoundButton(Engine::GameObject* parent, const std::string& name, const std::string& glyph,
                            Engine::Vector2 center, float diameter, ButtonKind kind);
/// The dark panel that groups a block of a screen or carries a pop-up.
Engine::Image* Panel(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                     Engine::Vector2 size, bool accentOutline = false);
/// Turns a part of a screen's layout round for a right-to-left language (or back again): the object
/// and everything under it swap left and right within their parents (places, anchors, pivots), and
/// texts aligned to one side align to the other. Pictures are not turned.
void Mirror(Engine::GameObject& object);

/// The pitch-green backdrop with faint pitch lines shared by the menu screens.
void Backdrop(Engine::GameObject* canvas);

} // namespace Zolt::UI::Look
