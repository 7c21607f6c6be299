/*
 * Builds the Bullet shapes for the sphere, box, cylinder and capsule colliders. Setters store the
 * raw value and then call Changed; scale, sign and minimum size are dealt with only in
 * CreateShape, which hands the caller a new shape it owns.
 */
#include "engine/physics/ShapeColliders.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float MinSize = 1e-4f;
// Mirrored (negative) scales count by their size, and zero becomes MinSize, so no shape collapses.
float Positive(float v) {
    return std::max(MinSize, std::fabs(v));
}
} // namespace

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    // A sphere cannot stretch per axis: radius 0.5 with scale (1, 2, -3) gives 1.5.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(Positive(_radius * s));
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    // Bullet takes half extents, hence the 0.5.
    Vector3 h = _size.Scaled(scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(Positive(h.x), Positive(h.y), Positive(h.z)));
    // The margin lies inside the box; keep it small enough for thin walls.
    float smallest = std::min({Positive(h.x), Positive(h.y), Positive(h.z)});
    if (shape->getMargin() > smallest * 0.5f) shape->setMargin(smallest * 0.5f);
    return shape;
}

void CylinderCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

void CylinderCollider::SetHeight(float height) {
    _height = height;
    Changed();
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(Vector3 scale) const {
    float r = Positive(_radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    float h = Positive(_height * std::fabs(scale.z) * 0.5f);
    auto shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
    // Same cap as for the box: r 0.5 and h 0.05 allow a margin of at most 0.025.
    if (shape->getMargin() > std::min(r, h) * 0.5f) shape->setMargin(std::min(r, h) * 0.5f);
    return shape;
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Changed();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    float r = Positive(_radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    // Bullet's height excludes the caps: height 2 with radius 0.5 gives 1. A height below 2 * r
    // gives 0, which leaves a ball of radius r.
    float h = std::max(0.0f, _height * std::fabs(scale.z) - 2 * r);
    return std::make_unique<btCapsuleShapeZ>(r, h);
}

} // namespace Engine
