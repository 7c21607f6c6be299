/*
 * Forwards ray queries to the picker held by the current world, keeping no state here.
 */
#include "engine/Picking.h"

#include "engine/World.h"

namespace Engine {

void Picking::SetPicker(Picker picker) {
    World::Current().SetPicker(std::move(picker));
}

std::optional<PickHit> Picking::Pick(Vector3 origin, Vector3 direction, float maxDistance) {
    const Picker& picker = World::Current().GetPicker();
    // Calling an empty std::function would throw std::bad_function_call.
    if (!picker) return std::nullopt;
    return picker(origin, direction, maxDistance);
}

} // namespace Engine
