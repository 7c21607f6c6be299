#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A ball. The radius is scaled by the largest scale component.
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    float _radius = 0.5f;
};

/// A box of the given full size, scaled per axis.
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    Vector3 _size{1, 1, 1};
};

/// A flat disc or post standing on the pitch: a cylinder whose axis is z. The radius is scaled by the
/// larger of the x and y scales, the height by the z scale.
class CylinderCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 1;
};

/// A capsule along z; the height includes both caps.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
};

} // namespace Engine
