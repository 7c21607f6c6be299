/*
 * Re-places the first side on every update: beside the second side or the search panel when either
 * is active, otherwise in the middle.
 */
#include "screens/ConfigurationView.h"

#include "engine/GameObject.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

namespace Zolt::UI::Configuration {

void ConfigurationView::OnUpdate() {
    auto* side = Player1.Get();
    if (!side) return;
    auto* rect = side->GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect) return;
    bool companion = (Player2 && Player2->GetGameObject().ActiveSelf()) ||
                     (Search && Search->GetGameObject().ActiveSelf());
    float x = companion ? Player1SideX : Player1AloneX;
    // Anchored x counts from the centre, so half the width comes off.
    rect->AnchoredPosition.x = x - Engine::Screen::ReferenceWidth / 2;
}

} // namespace Zolt::UI::Configuration
