/*
 * Builds a layer of 48 coloured pieces and keeps them falling. Confetti() scatters them by
 * arithmetic on their index, so each call gives the same layout, and the component then moves
 * every child by its place in the child list.
 */
#include "look/Confetti.h"

#include "engine/Time.h"
#include "engine/render/RectTransform.h"
#include "look/Look.h"
#include "look/Theme.h"

#include <cmath>

namespace Zolt::UI::Look {

using Engine::Color;
using Engine::Vector2;

void ConfettiComponent::Update() {
    Engine::GameObject& confetti = GetGameObject();
    if (!confetti.ActiveInHierarchy()) return;
    float dt = Engine::Time::DeltaTime();
    for (size_t i = 0; i < confetti.ChildCount(); ++i) {
        auto* rt = confetti.Child(i)->GetComponent<Engine::RectTransform>();
        if (!rt) continue;
        // Speeds run from 90 to 169 units a second; piece 3 gets 90 + 111 % 80 = 121.
        float speed = 90 + static_cast<float>((i * 37) % 80);
        Vector2 p = rt->AnchoredPosition;
        p.y -= speed * dt;
        p.x += std::sin(Engine::Time::GetTime() * 2.0f + static_cast<float>(i)) * 30 * dt;
        // Adding the full height instead of setting a fixed top keeps the overshoot: -405 becomes
        // 395.
        if (p.y < -400) p.y += 800;
        rt->AnchoredPosition = p;
    }
}

Engine::GameObject* Confetti(Engine::GameObject* parent, const std::string& name) {
    Engine::GameObject* confetti = Fill(parent, name);
    const Color colors[] = {Theme::Accent, Theme::AccentDeep, Theme::Win, Theme::Line,
                            Color::FromRgb(0x4aa8ff)};
    for (int i = 0; i < 48; ++i) {
        float x = static_cast<float>((i * 137) % 1280);
        float y = static_cast<float>(720 - (i * 89) % 760);
        Vector2 size = i % 3 == 0 ? Vector2{10, 18} : Vector2{14, 8};
        Shape(Place(confetti, "Piece" + std::to_string(i), {x, y}, size), colors[i % 5], 2)->RaycastTarget =
            false;
    }
    confetti->AddComponent<ConfettiComponent>();
    return confetti;
}

} // namespace Zolt::UI::Look
