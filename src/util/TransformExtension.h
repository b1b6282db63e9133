#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Extension {

/// What `DoTransform` and `ExchangeParent` do besides their main work; the values combine as flags.
enum class TransformOption : int32_t {
    None = 0,
    ResetLocal = 1,
    ResetWorld = 2,
    ExchangeParent = 4,
    ExchangeLocal = 8
};

constexpr TransformOption operator|(TransformOption a, TransformOption b) {
    return static_cast<TransformOption>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(TransformOption option, TransformOption flag) {
    return (static_cast<int32_t>(option) & static_cast<int32_t>(flag)) != 0;
}

/// Short, chainable operations on transforms for Lua and the UI code. The setters give back the transform that they
/// were called on.
class TransformExtension {
public:
    using Transform = Engine::Transform;
    using Vector3 = Engine::Vector3;
    using Quaternion = Engine::Quaternion;
    using Predicate = Engine::Delegate<bool(Transform&)>;
    template <class T>
    using ComponentPredicate = Engine::Delegate<bool(T&)>;

    /// What Lua sees of these, as methods of every transform.
    static void Describe(Engine::TypeBuilder<Transform>& type);

    // Each per-axis setter reads the current value, replaces one component and writes it back.
    static Transform& SetLocalPositionX(Transform& t, float x);
    static Transform& SetLocalPositionY(Transform& t, float y);
    static Transform& SetLocalPositionZ(Transform& t, float z);
    static Transform& SetLocalPosition(Transform& t, float x, float y, float z);
    static Transform& SetLocalPosition(Transform& t, Vector3 position);
    static Transform& SetLocalPosition(Transform& t, const Transform& source);

    static Transform& SetPositionX(Transform& t, float x);
    static Transform& SetPositionY(Transform& t, float y);
    static Transform& SetPositionZ(Transform& t, float z);
    static Transform& SetPosition(Transform& t, float x, float y, float z);
    static Transform& SetPosition(Transform& t, Vector3 position);
    static Transform& SetPosition(Transform& t, const Transform& source);

    static Transform& SetLocalScaleX(Transform& t, float x);
    static Transform& SetLocalScaleY(Transform& t, float y);
    static Transform& SetLocalScaleZ(Transform& t, float z);
    static Transform& SetLocalScale(Transform& t, float x, float y, float z);
    static Transform& SetLocalScale(Transform& t, Vector3 scale);
    static Transform& SetLocalScale(Transform& t, const Transform& source);

    static Transform& SetLocalEulerAngleX(Transform& t, float x);
    static Transform& SetLocalEulerAngleY(Transform& t, float y);
    static Transform& SetLocalEulerAngleZ(Transform& t, float z);
    static Transform& SetLocalEulerAngle(Transform& t, float x, float y, float z);
    static Transform& SetLocalEulerAngle(Transform& t, Vector3 degrees);
    static Transform& SetLocalEulerAngle(Transform& t, const Transform& source);

    static Transform& SetEulerAngleX(Transform& t, float x);
    static Transform& SetEulerAngleY(Transform& t, float y);
    static Transform& SetEulerAngleZ(Transform& t, float z);
    static Transform& SetEulerAngle(Transform& t, float x, float y, float z);
    static Transform& SetEulerAngle(Transform& t, Vector3 degrees);
    static Transform& SetEulerAngle(Transform& t, const Transform& source);

    static void SetEulerAngles(Transform& t, float x, float y, float z);
    static void SetLocalEulerAngles(Transform& t, float x, float y, float z);

    static void GetLocalPosition(const Transform& t, float& x, float& y, float& z);
    static void GetPosition(const Transform& t, float& x, float& y, float& z);
    static void GetLocalScale(const Transform& t, float& x, float& y, float& z);
    static void GetLocalEulerAngle(const Transform& t, float& x, float& y, float& z);
    static void GetEulerAngle(const Transform& t, float& x, float& y, float& z);

    /// Local position zero, local rotation none, local scale one.
    static Transform& ResetLocal(Transform& t);
    /// World position zero and world rotation none; the scale stays.
    static Transform& ResetWorld(Transform& t);
    /// World position and rotation, and local scale, from `source`.
    static Transform& SetWorld(Transform& t, const Transform& source);
    static Transform& SetWorld(Transform& t, Vector3 position, Quaternion rotation, Vector3 localScale);
    static Transform& SetLocal(Transform& t, const Transform& source);
    static Transform& SetLocal(Transform& t, Vector3 localPosition, Quaternion localRotation, Vector3 localScale);

    static float GetDistance(const Transform& t, float x, float y, float z);
    /// Moves straight towards the point by at most `maxDistanceDelta`; a negative delta moves away.
    static void MoveTowards(Transform& t, float x, float y, float z, float maxDistanceDelta);

    /// `ResetLocal`, then `ResetWorld`, as far as the option asks for them; the exchange flags mean nothing here.
    static Transform& DoTransform(Transform& t, TransformOption option);
    /// Swaps the local position, rotation and scale of the two.
    static Transform& ExchangeLocal(Transform& t, Transform& source);
    /// Swaps the parents of the two. With `None` both keep their world placement, with `ResetLocal` both are then
    /// reset, and with `ExchangeLocal` each takes the other's local placement, so each stands where the other stood.
    /// Any other option changes nothing.
    static Transform& ExchangeParent(Transform& t, Transform& source, TransformOption option);

    /// The direct children in order, or those that the predicate accepts; an empty predicate accepts all. The forms
    /// with a list append to it, and a null list collects nothing.
    static std::vector<Transform*> FindChilds(const Transform& t);
    static std::vector<Transform*> FindChilds(const Transform& t, const Predicate& predicate);
    static void FindChilds(const Transform& t, std::vector<Transform*>* list);
    static void FindChilds(const Transform& t, std::vector<Transform*>* list, const Predicate& predicate);

    /// The component of the descendant at a path of names separated by "/"; null when either is missing.
    template <class T>
    static T* FindChild(Transform& t, std::string_view path) {
        const Transform* child = t.Find(path);
        return child ? child->GetComponent<T>() : nullptr;
    }

    /// The components of type T of the direct children, in order; children without one are skipped.
    template <class T>
    static std::vector<T*> FindChilds(const Transform& t) {
        std::vector<T*> found;
        FindChilds<T>(t, &found, nullptr);
        return found;
    }
    template <class T>
    static std::vector<T*> FindChilds(const Transform& t, const ComponentPredicate<T>& predicate) {
        std::vector<T*> found;
        FindChilds<T>(t, &found, predicate);
        return found;
    }
    template <class T>
    static void FindChilds(const Transform& t, std::vector<T*>* list) {
        FindChilds<T>(t, list, nullptr);
    }
    /// An empty predicate accepts every component.
    template <class T>
    static void FindChilds(const Transform& t, std::vector<T*>* list, const ComponentPredicate<T>& predicate) {
        if (!list) return;
        // A copy, since the predicate may change the hierarchy.
        for (const Transform* child : std::vector(t.children())) {
            T* component = child->IsAlive() ? child->GetComponent<T>() : nullptr;
            if (component && (!predicate.target() || predicate(*component))) list->push_back(component);
        }
    }
    /// The same for the children of the descendant at `rootPath`; nothing when the path finds none.
    template <class T>
    static std::vector<T*> FindChilds(Transform& t, std::string_view rootPath) {
        const Transform* root = t.Find(rootPath);
        return root ? FindChilds<T>(*root) : std::vector<T*>();
    }

    /// Every direct child's object active, or inactive.
    static Transform& ActiveChilds(Transform& t, bool active);
    /// Each direct child's object active exactly when the predicate accepts the child.
    static Transform& ActiveChilds(Transform& t, const Predicate& activePredicate);
};

}  // namespace XFramework::Extension
