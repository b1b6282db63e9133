#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace Engine {

/// An object's place in the hierarchy and in space. It comes and goes with its object.
class Transform : public Component {
public:
    /// Walks of the hierarchy recurse, so its depth has a limit.
    static constexpr int DeepestHierarchy = 256;

    static void Describe(TypeBuilder<Transform>& type);

    Transform* parent() const { return m_parent; }
    /// Null makes it a root. Without `keepWorld` it keeps its anchored position, local rotation and local scale.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& root();
    /// Also true for the transform itself.
    bool IsChildOf(const Transform& ancestor) const;

    /// Walk a copy when the loop can reach a callback.
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform& GetChild(int index) const;
    /// The descendant at a path of names separated by "/", active or not.
    Transform* Find(std::string_view path);

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);

    Vector3 position() const { return localToWorld()[3]; }
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    /// The product of the scales down to here.
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    const Matrix4x4& localToWorld() const {
        if (m_stale) UpdateMatrix();
        return m_localToWorld;
    }
    /// Changes whenever `localToWorld` may have changed since this was last read.
    uint32_t placementVersion() const {
        if (m_stale) UpdateMatrix();
        return m_placementVersion;
    }
    Vector3 TransformPoint(Vector3 local) const { return MultiplyPoint(localToWorld(), local); }
    Vector3 InverseTransformPoint(Vector3 world) const;

    void DestroyNow() final;

private:
    friend class RectTransform;
    friend class SceneObject;

    Transform() = default;

    void CheckParent(const Transform& parent) const;
    int Height() const;
    void Detach();
    /// Takes the transform from its parent's children into the new parent's, and its object into that one's scene.
    void MoveUnder(Transform* parent);
    /// Tells the moved components, and the objects that lost and gained a child.
    void AnnounceMove(Transform* former, Transform* parent);
    void Invalidate();
    void UpdateMatrix() const;

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1};
    /// The angles as they were set, since one rotation has several spellings.
    std::optional<Vector3> m_localAngles;

    // The local position is the sum of these two. All three are kept, so that each reads back exactly as it was set.
    Vector2 m_anchorPoint;
    Vector2 m_anchoredPosition;

    mutable Matrix4x4 m_localToWorld;
    mutable uint32_t m_placementVersion = 0;
    mutable bool m_stale = true;
};

}  // namespace Engine
