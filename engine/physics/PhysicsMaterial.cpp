/*
 * Blends the surface values of two touching colliders into those of one contact; the Combined
 * functions pick the fields, and Combine does the arithmetic.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace Engine {

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB) {
    // The enum is ordered by priority, so max finds the winning mode: 0.6 with Average against 0.2
    // with Multiply gives 0.12, not 0.4.
    switch (std::max(modeA, modeB)) {
    case PhysicsMaterialCombine::Average:
        return (a + b) * 0.5f;
    case PhysicsMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
        return a * b;
    case PhysicsMaterialCombine::Maximum:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float PhysicsMaterial::CombinedDynamicFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return std::max(0.0f,
                    Combine(a.DynamicFriction, a.FrictionCombine, b.DynamicFriction, b.FrictionCombine));
}

float PhysicsMaterial::CombinedStaticFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return std::max(0.0f, Combine(a.StaticFriction, a.FrictionCombine, b.StaticFriction, b.FrictionCombine));
}

float PhysicsMaterial::CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    // Maximum of 0.8 and 1.5 would be 1.5; the clamp to 1 keeps bounces from gaining speed.
    return std::clamp(Combine(a.Bounciness, a.BounceCombine, b.Bounciness, b.BounceCombine), 0.0f, 1.0f);
}

} // namespace Engine
