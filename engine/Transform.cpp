/*
 * Computes world-space position, rotation and scale from the values stored local to the parent.
 * Nothing is cached: each read climbs the parent chain by recursion, so a change to an ancestor
 * shows at once. The setters convert a world value back into the parent's space and store only the
 * local one.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace Engine {

Transform* Transform::Parent() const {
    GameObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = Parent();
    _localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = Parent();
    // Undoes the parent's rotation on the left, because Rotation() multiplies the parent on that
    // side.
    _localRotation = p ? p->Rotation().Inverse() * world : world;
}

Vector3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? p->LossyScale().Scaled(_localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * local.Scaled(LossyScale());
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = LossyScale();
    Vector3 v = Rotation().Inverse() * (world - Position());
    // An axis scaled to 0 cannot be inverted and gives 0 instead of a division by zero.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

} // namespace Engine
