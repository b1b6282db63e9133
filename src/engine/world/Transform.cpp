#include "engine/world/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Scenes.h"

namespace Engine {
namespace {

/// An axis that is scaled to nothing gives 0.
Vector3 Unscale(Vector3 vector, Vector3 scale) {
    for (int axis = 0; axis < 3; ++axis) vector[axis] = scale[axis] == 0 ? 0 : vector[axis] / scale[axis];
    return vector;
}

}  // namespace

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Property("parent", &Transform::parent, [](Transform& self, Transform* parent) { self.SetParent(parent); })
        .Property("root", &Transform::root)
        .Property("childCount", &Transform::childCount)
        .Saved("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Saved("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Saved("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Property("right", &Transform::right)
        .Property("up", &Transform::up)
        .Property("forward", &Transform::forward)
        .Method("SetParent", &Transform::SetParent, {true})
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == m_parent || sceneObject().m_ending) return;
    if (parent) CheckParent(*parent);
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Transform* former = m_parent;
    MoveUnder(parent);
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        SetLocalScale(parent ? Unscale(worldScale, parent->lossyScale()) : worldScale);
    }
    AnnounceMove(former, parent);
}

void Transform::MoveUnder(Transform* parent) {
    SceneObject& object = sceneObject();
    Scene* scene = parent ? parent->sceneObject().scene() : object.scene();
    Detach();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    object.Place(scene);
    Invalidate();
    rectTransform().UpdateRect();
}

void Transform::AnnounceMove(Transform* former, Transform* parent) {
    SceneObject& object = sceneObject();
    // Those that only now become active learn of their place in OnEnable.
    const std::vector<Component*> moved = object.GetComponentsInChildren<Component>();
    object.RefreshActivity();
    for (Component* component : moved) {
        if (component->m_running) Guarded([&] { component->OnParentChanged(); });
    }
    if (former) former->sceneObject().Notify(&Component::OnChildrenChanged);
    if (parent) parent->sceneObject().Notify(&Component::OnChildrenChanged);
}

void Transform::CheckParent(const Transform& parent) const {
    if (parent.sceneObject().m_ending) throw Error("\"{}\" is being destroyed and takes no children", parent.name());
    if (parent.IsChildOf(*this)) throw Error("\"{}\" cannot be placed under itself", name());
    int depth = Height();
    for (const Transform* above = &parent; above; above = above->m_parent) ++depth;
    if (depth > DeepestHierarchy) throw Error("the hierarchy cannot be more than {} objects deep", DeepestHierarchy);
}

int Transform::Height() const {
    int below = 0;
    for (const Transform* child : m_children) below = std::max(below, child->Height());
    return below + 1;
}

void Transform::Detach() {
    if (!m_parent) return sceneObject().LeaveRoots();
    std::vector<Transform*>& siblings = std::exchange(m_parent, nullptr)->m_children;
    siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
}

Transform& Transform::root() { return m_parent ? m_parent->root() : *this; }

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (m_parent && m_parent->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw Error("\"{}\" has no child {}", name(), index);
    return *m_children[index];
}

Transform* Transform::Find(std::string_view path) {
    Transform* found = this;
    for (const std::string_view name : Split(path, '/')) {
        if (name.empty()) continue;
        const auto child = std::ranges::find(found->m_children, name, &Transform::name);
        if (child == found->m_children.end()) return nullptr;
        found = *child;
    }
    return found;
}

void Transform::SetLocalPosition(Vector3 position) {
    if (position == m_localPosition) return;
    m_localPosition = position;
    m_anchoredPosition = Vector2(position) - m_anchorPoint;
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation == m_localRotation) return;
    m_localRotation = glm::normalize(rotation);
    m_localAngles.reset();
    Invalidate();
}

Vector3 Transform::localEulerAngles() const { return m_localAngles ? *m_localAngles : ToEuler(m_localRotation); }

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    SetLocalRotation(FromEuler(degrees));
    m_localAngles = Vector3(Repeat(degrees.x, 360), Repeat(degrees.y, 360), Repeat(degrees.z, 360));
}

void Transform::SetLocalScale(Vector3 scale) {
    if (std::exchange(m_localScale, scale) != scale) Invalidate();
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(m_parent ? Inverse(m_parent->rotation()) * rotation : rotation);
}

Vector3 Transform::eulerAngles() const {
    return m_parent && m_parent->rotation() != Quaternion() ? ToEuler(rotation()) : localEulerAngles();
}

void Transform::SetEulerAngles(Vector3 degrees) {
    if (m_parent && m_parent->rotation() != Quaternion())
        SetRotation(FromEuler(degrees));
    else
        SetLocalEulerAngles(degrees);
}

Vector3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return Unscale(Inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

void Transform::DestroyNow() { throw Error("the transform of \"{}\" goes only with its object", name()); }

/// Everything below a stale transform is stale already.
void Transform::Invalidate() {
    if (std::exchange(m_stale, true)) return;
    for (Transform* child : m_children) child->Invalidate();
}

void Transform::UpdateMatrix() const {
    if (m_parent && m_localRotation == Quaternion()) {
        // Most of a user interface is only moved and scaled.
        const Matrix4x4& above = m_parent->localToWorld();
        m_localToWorld = {above[0] * m_localScale.x, above[1] * m_localScale.y, above[2] * m_localScale.z,
                          above * Vector4(m_localPosition, 1)};
    } else {
        const Matrix4x4 local = Compose(m_localPosition, m_localRotation, m_localScale);
        m_localToWorld = m_parent ? m_parent->localToWorld() * local : local;
    }
    ++m_placementVersion;
    m_stale = false;
}

}  // namespace Engine
