#pragma once

#include <string_view>
#include <vector>

#include "engine/meta/Convert.h"
#include "engine/world/SceneObject.h"

namespace XFramework {

/// Which described members a search by name may find. Without `DeclaredOnly` the members that a type inherits count
/// as its own.
enum class BindingFlags {
    Instance = 1,
    Static = 2,
    Public = 4,
    NonPublic = 8,
    DeclaredOnly = 16,
    Default = Instance | Static | Public | NonPublic,
};

constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

/// Parenting one scene object under another, two interpolations, and reading and writing described members by name.
class ObjectUtility {
public:
    // Each does nothing when the child or the parent is missing. None of them changes the child's local scale.
    /// Local position zero and local rotation none under the new parent.
    static void AttachToParentAndResetLocalTrans(Engine::SceneObject* child, Engine::SceneObject* parent);
    static void AttachToParentAndResetLocalTrans(Engine::Transform* child, Engine::Transform* parent);
    /// Keeps the child's place in the world.
    static void AttachToParentAndKeepTrans(Engine::SceneObject* child, Engine::SceneObject* parent);
    static void AttachToParentAndKeepTrans(Engine::Transform* child, Engine::Transform* parent);
    /// Keeps the child's local position and local rotation.
    static void AttachToParentAndKeepLocalTrans(Engine::SceneObject* child, Engine::SceneObject* parent);
    static void AttachToParentAndKeepLocalTrans(Engine::Transform* child, Engine::Transform* parent);
    static void AttachToParentAndSetLocalTrans(Engine::SceneObject* child, Engine::SceneObject* parent,
                                               Engine::Vector3 newPos, Engine::Quaternion newQuat);
    static void AttachToParentAndSetLocalTrans(Engine::Transform* child, Engine::Transform* parent,
                                               Engine::Vector3 newPos, Engine::Quaternion newQuat);

    template <class T>
    static T& GetComponentAddIfNoExist(Engine::SceneObject& go) {
        return go.GetOrAddComponent<T>();
    }

    /// Each point weighs as much as the other's ratio: a ratio of 0 for `pointa` gives `pointa`.
    static Engine::Vector3 GetPointBetweenAAndBWithRatio(Engine::Vector3 pointa, float ratioa, Engine::Vector3 pointb,
                                                         float ratiob);
    /// `t` is clamped to 0..1.
    static Engine::Vector3 CubicBezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3,
                                       float t);

    // `obj` is an object or a struct, and a member is a field or a property that its type or a base of it describes.
    // With `includeAllBases` the bases and interfaces of `GetBaseClassesAndInterfaces` are searched too.
    /// The default of T when there is no such member or its value is nil; a value of another type is a cast error.
    template <class T>
    static T GetFieldOrPropertyValue(std::string_view fieldName, const Engine::Value& obj, bool includeAllBases = false,
                                     BindingFlags bindings = BindingFlags::Default) {
        return As<T>(MemberValue(fieldName, obj, includeAllBases, bindings));
    }
    /// Nothing changes when there is no such member. A struct is changed in place.
    template <class T>
    static void SetFieldOrPropertyValue(std::string_view fieldName, Engine::Value& obj, const T& value,
                                        bool includeAllBases = false, BindingFlags bindings = BindingFlags::Default) {
        SetMemberValue(fieldName, obj, Engine::ToValue(value), includeAllBases, bindings);
    }
    /// Follows a path of member names separated by "."; the default of T when a step finds nothing or nil.
    template <class T>
    static T GetNestedObject(std::string_view path, const Engine::Value& obj, bool includeAllBases = false) {
        return As<T>(NestedValue(path, obj, includeAllBases));
    }
    /// The type itself when `includeSelf`, then its bases and the interfaces of each, each type once.
    static std::vector<const Engine::Type*> GetBaseClassesAndInterfaces(const Engine::Type& type, bool includeSelf);

private:
    template <class T>
    static T As(const Engine::Value& value) {
        if (value.IsNil()) return T();
        return T(Engine::FromValue<T>(value));
    }

    static Engine::Value MemberValue(std::string_view name, const Engine::Value& obj, bool includeAllBases,
                                     BindingFlags bindings);
    static void SetMemberValue(std::string_view name, Engine::Value& obj, const Engine::Value& value,
                               bool includeAllBases, BindingFlags bindings);
    static Engine::Value NestedValue(std::string_view path, const Engine::Value& obj, bool includeAllBases);
};

}  // namespace XFramework
