#pragma once

#include "engine/Math.h"

#include <functional>
#include <optional>

namespace Engine {

class GameObject;

/// What a ray from the camera hit.
struct PickHit {
    GameObject* Object = nullptr;
    Vector3 Point{};
    Vector3 Normal{};
    float Distance = 0;
};

/// The ray query that pointer input uses to find the collider under the pointer. The physics
/// system installs the picker; with none installed nothing is hit.
class Picking {
public:
    using Picker =
        std::function<std::optional<PickHit>(Vector3 origin, Vector3 direction, float maxDistance)>;
    static void SetPicker(Picker picker);
    static std::optional<PickHit> Pick(Vector3 origin, Vector3 direction, float maxDistance = 1e6f);
};

} // namespace Engine
