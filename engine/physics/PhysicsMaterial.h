#pragma once

namespace Engine {

/// How two surfaces' values meet in a contact. When the two materials ask for different modes, the
/// one later in this list wins (Average < Minimum < Multiply < Maximum).
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// Surface values of a collider. Friction is the Coulomb coefficient: a sliding body pressed onto a
/// surface with force N loses speed to a force of friction × N. Bounciness is the restitution, 0 (a dead
/// stop) to 1 (no loss); approaches slower than 0.2 units/s never bounce.
struct PhysicsMaterial {
    float DynamicFriction = 0.6f; // while sliding
    float StaticFriction = 0.6f;  // while the surfaces (nearly) stick, tangential speed below 0.05 units/s
    float Bounciness = 0;
    PhysicsMaterialCombine FrictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine BounceCombine = PhysicsMaterialCombine::Average;

    bool operator==(const PhysicsMaterial&) const = default;

    /// The value two surfaces produce together under the winning mode of `modeA` and `modeB`.
    static float Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB);
    static float CombinedDynamicFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
    static float CombinedStaticFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
    static float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);
};

} // namespace Engine
