/*
 * Pairs a shoot-out mark's type with the image that displays it.
 */
#pragma once

#include "app/TargetType.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "engine/render/Image.h"

namespace Zolt::UI::Game::Components {

/// One shoot-out mark: empty, scored or missed.
class TargetComponent : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Image> _targetImg;

    Enums::TargetType TargetType() const { return _targetType; }
    void SetTargetType(Enums::TargetType type);

private:
    // Setting this start value tints nothing; the image takes a configured colour at the first
    // SetTargetType.
    Enums::TargetType _targetType = Enums::TargetType::Empty;
};

} // namespace Zolt::UI::Game::Components
