#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsMaterial.h"

#include <memory>

class btCollisionShape;

namespace Engine {

class Rigidbody;

/// A collision shape on a scene object. Without a rigidbody on the object or one of its parents it is
/// static (walls, posts, the pitch); otherwise it is a part of that body's compound. A trigger never
/// blocks anything: it reports overlaps (ITriggerHandler) and follows its object.
/// Switching the component off (or deactivating the object) takes the shape out of the world.
/// Shapes follow the object's scale when they are built; changing the scale later needs a setter call
/// (or a disable/enable) to rebuild the shape.
class Collider : public Component {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return _material; }
    /// Takes effect on the next step, also for contacts that are already going on.
    void SetMaterial(const PhysicsMaterial& material) { _material = material; }

    /// The enabled body this collider belongs to, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// Changes of shape, size, trigger flag or activation; read by the physics system.
    unsigned Version() const { return _version; }
    /// The shape at the given scale, centred on the origin (the centre offset is applied by the caller).
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Call after a change that needs the shape rebuilt.
    void Changed();

private:
    Vector3 _center{};
    bool _isTrigger = false;
    PhysicsMaterial _material{};
    unsigned _version = 0;
};

} // namespace Engine
