/*
 * Reads, sets, resets and swaps the placement of transforms, and collects or activates their
 * children. The per-quantity setters and getters are thin: each names a Quantity, and SetAxis,
 * SetWhole or Get does the work through its member pointers. Whole placements go through SetLocal
 * and SetWorld, on which the resets and exchanges build. Describe publishes a chosen set of the
 * methods to Lua, where the list forms of FindChilds write to the caller's own table through
 * Append. No state is kept between calls; everything lives in the transforms that are passed in.
 */
#include "util/TransformExtension.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::Extension {
namespace {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Value;
using Engine::Vector3;

/// A quantity of a transform that the setters of one family read and write.
struct Quantity {
    // The two pointers of a Quantity must name the same property in the same space, since SetAxis
    // writes back through one what it read through the other.
    Vector3 (Transform::*get)() const;
    void (Transform::*set)(Vector3);
};

constexpr Quantity LocalPosition{&Transform::localPosition, &Transform::SetLocalPosition};
constexpr Quantity Position{&Transform::position, &Transform::SetPosition};
constexpr Quantity LocalScale{&Transform::localScale, &Transform::SetLocalScale};
constexpr Quantity LocalEulerAngles{&Transform::localEulerAngles, &Transform::SetLocalEulerAngles};
constexpr Quantity EulerAngles{&Transform::eulerAngles, &Transform::SetEulerAngles};

// Axis 0 is x, 1 is y and 2 is z; the index is not checked. With (1, 2, 3), axis 1 and value 9,
// the transform receives (1, 9, 3). The whole vector is written, so the setter of the engine runs
// once for one changed component.
Transform& SetAxis(Transform& t, Quantity quantity, int axis, float value) {
    Vector3 vector = (t.*quantity.get)();
    vector[axis] = value;
    (t.*quantity.set)(vector);
    return t;
}

// The value arrives as a copy, so a caller may take it from the very transform that is being set.
Transform& SetWhole(Transform& t, Quantity quantity, Vector3 value) {
    (t.*quantity.set)(value);
    return t;
}

// One read serves all three results, so they belong to the same moment.
void Get(const Transform& t, Quantity quantity, float& x, float& y, float& z) {
    const Vector3 vector = (t.*quantity.get)();
    x = vector.x;
    y = vector.y;
    z = vector.z;
}

/// The local placement of a transform, kept while it changes parents.
struct Placement {
    // Copies the values, so later changes to the transform, such as a new parent, do not reach the
    // snapshot.
    explicit Placement(const Transform& t)
        : position(t.localPosition()), rotation(t.localRotation()), scale(t.localScale()) {}
    // Writes to any transform, not just the one the values came from; the exchanges rely on this
    // to hand them to the other side.
    void ApplyTo(Transform& t) const { TransformExtension::SetLocal(t, position, rotation, scale); }

    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

/// Appends to a Lua table, or to a container that Lua holds a view of.
void Append(const Value& list, const std::vector<Transform*>& children) {
    // Nil collects nothing, like a null list in C++. The children were found before this call,
    // though, so a predicate from Lua has run even when the list is nil or of the wrong kind.
    if (list.IsNil()) return;
    if (list.kind() != Value::Kind::Collection) throw Engine::CastError("expected a list, got {}", list.KindName());
    Engine::Collection& items = list.collection();
    // Lua lists count from 1, and the length is read again for each child because every Set
    // extends the list. A list of two entries gets its first child at 3; what it held before
    // stays.
    for (Transform* child : children) items.Set(Value(items.Length() + 1), Engine::ToValue(child));
}

}  // namespace

// The list is written by hand: a method that is added to the class has no entry here until it gets
// a line. Overload names the result and parameter types of one form, because the address of an
// overloaded method is ambiguous by itself; a method with a single form is passed directly.
void TransformExtension::Describe(Engine::TypeBuilder<Transform>& type) {
    using Engine::Overload;
    using Self = Transform&;
    using Source = const Transform&;
    using Accepts = const Predicate&;
    // The forms that take a vector, and those that take the values of SetWorld and SetLocal, are for C++ alone.
    type.Method("SetLocalPositionX", &SetLocalPositionX)
        .Method("SetLocalPositionY", &SetLocalPositionY)
        .Method("SetLocalPositionZ", &SetLocalPositionZ)
        .Method("SetLocalPosition", Overload<Self, float, float, float>(&SetLocalPosition))
        .Method("SetLocalPosition", Overload<Self, Source>(&SetLocalPosition))
        .Method("SetPositionX", &SetPositionX)
        .Method("SetPositionY", &SetPositionY)
        .Method("SetPositionZ", &SetPositionZ)
        .Method("SetPosition", Overload<Self, float, float, float>(&SetPosition))
        .Method("SetPosition", Overload<Self, Source>(&SetPosition))
        .Method("SetLocalScaleX", &SetLocalScaleX)
        .Method("SetLocalScaleY", &SetLocalScaleY)
        .Method("SetLocalScaleZ", &SetLocalScaleZ)
        .Method("SetLocalScale", Overload<Self, float, float, float>(&SetLocalScale))
        .Method("SetLocalScale", Overload<Self, Source>(&SetLocalScale))
        .Method("SetLocalEulerAngleX", &SetLocalEulerAngleX)
        .Method("SetLocalEulerAngleY", &SetLocalEulerAngleY)
        .Method("SetLocalEulerAngleZ", &SetLocalEulerAngleZ)
        .Method("SetLocalEulerAngle", Overload<Self, float, float, float>(&SetLocalEulerAngle))
        .Method("SetLocalEulerAngle", Overload<Self, Source>(&SetLocalEulerAngle))
        .Method("SetEulerAngleX", &SetEulerAngleX)
        .Method("SetEulerAngleY", &SetEulerAngleY)
        .Method("SetEulerAngleZ", &SetEulerAngleZ)
        .Method("SetEulerAngle", Overload<Self, float, float, float>(&SetEulerAngle))
        .Method("SetEulerAngle", Overload<Self, Source>(&SetEulerAngle))
        .Method("SetEulerAngles", &SetEulerAngles)
        .Method("SetLocalEulerAngles", &SetLocalEulerAngles)
        // Lua receives the three components as further results.
        .Method("GetLocalPosition", [](Source t, float* x, float* y, float* z) { GetLocalPosition(t, *x, *y, *z); })
        .Method("GetPosition", [](Source t, float* x, float* y, float* z) { GetPosition(t, *x, *y, *z); })
        .Method("GetLocalScale", [](Source t, float* x, float* y, float* z) { GetLocalScale(t, *x, *y, *z); })
        .Method("GetLocalEulerAngle", [](Source t, float* x, float* y, float* z) { GetLocalEulerAngle(t, *x, *y, *z); })
        .Method("GetEulerAngle", [](Source t, float* x, float* y, float* z) { GetEulerAngle(t, *x, *y, *z); })
        .Method("ResetLocal", &ResetLocal)
        .Method("ResetWorld", &ResetWorld)
        .Method("SetWorld", Overload<Self, Source>(&SetWorld))
        .Method("SetLocal", Overload<Self, Source>(&SetLocal))
        .Method("GetDistance", &GetDistance)
        .Method("MoveTowards", &MoveTowards)
        .Method("DoTransform", &DoTransform)
        .Method("ExchangeLocal", &ExchangeLocal)
        .Method("ExchangeParent", &ExchangeParent)
        // The generic forms stand among these overloads, so lambdas pick the plain ones. A list from Lua is its own
        // table, which receives the children in place.
        .Method("FindChilds", [](Source t) { return FindChilds(t); })
        .Method("FindChilds", [](Source t, Accepts predicate) { return FindChilds(t, predicate); })
        .Method("FindChilds", [](Source t, const Value& list) { Append(list, FindChilds(t)); })
        .Method("FindChilds",
                [](Source t, const Value& list, Accepts predicate) { Append(list, FindChilds(t, predicate)); })
        .Method("ActiveChilds", Overload<Self, bool>(&ActiveChilds))
        .Method("ActiveChilds", Overload<Self, Accepts>(&ActiveChilds));
}

// The number after the quantity is the axis, and it has to agree with the letter in the method's
// name. The four families below follow the same pattern.
Transform& TransformExtension::SetLocalPositionX(Transform& t, float x) { return SetAxis(t, LocalPosition, 0, x); }
Transform& TransformExtension::SetLocalPositionY(Transform& t, float y) { return SetAxis(t, LocalPosition, 1, y); }
Transform& TransformExtension::SetLocalPositionZ(Transform& t, float z) { return SetAxis(t, LocalPosition, 2, z); }
Transform& TransformExtension::SetLocalPosition(Transform& t, float x, float y, float z) {
    return SetWhole(t, LocalPosition, {x, y, z});
}
Transform& TransformExtension::SetLocalPosition(Transform& t, Vector3 position) {
    return SetWhole(t, LocalPosition, position);
}
// Copies the numbers, not the place. With unrotated, unscaled parents at (10, 0, 0) and at the
// origin, a shared local position of (1, 0, 0) means the world points (11, 0, 0) and (1, 0, 0).
Transform& TransformExtension::SetLocalPosition(Transform& t, const Transform& source) {
    return SetWhole(t, LocalPosition, source.localPosition());
}

Transform& TransformExtension::SetPositionX(Transform& t, float x) { return SetAxis(t, Position, 0, x); }
Transform& TransformExtension::SetPositionY(Transform& t, float y) { return SetAxis(t, Position, 1, y); }
Transform& TransformExtension::SetPositionZ(Transform& t, float z) { return SetAxis(t, Position, 2, z); }
Transform& TransformExtension::SetPosition(Transform& t, float x, float y, float z) {
    return SetWhole(t, Position, {x, y, z});
}
Transform& TransformExtension::SetPosition(Transform& t, Vector3 position) { return SetWhole(t, Position, position); }
// Unlike the local form, this brings both to the same world point, whatever their parents are.
Transform& TransformExtension::SetPosition(Transform& t, const Transform& source) {
    return SetWhole(t, Position, source.position());
}

Transform& TransformExtension::SetLocalScaleX(Transform& t, float x) { return SetAxis(t, LocalScale, 0, x); }
Transform& TransformExtension::SetLocalScaleY(Transform& t, float y) { return SetAxis(t, LocalScale, 1, y); }
Transform& TransformExtension::SetLocalScaleZ(Transform& t, float z) { return SetAxis(t, LocalScale, 2, z); }
Transform& TransformExtension::SetLocalScale(Transform& t, float x, float y, float z) {
    return SetWhole(t, LocalScale, {x, y, z});
}
Transform& TransformExtension::SetLocalScale(Transform& t, Vector3 scale) { return SetWhole(t, LocalScale, scale); }
// The scales of the parents are left out of account, so equal local scales can still look
// different in size.
Transform& TransformExtension::SetLocalScale(Transform& t, const Transform& source) {
    return SetWhole(t, LocalScale, source.localScale());
}

Transform& TransformExtension::SetLocalEulerAngleX(Transform& t, float x) { return SetAxis(t, LocalEulerAngles, 0, x); }
Transform& TransformExtension::SetLocalEulerAngleY(Transform& t, float y) { return SetAxis(t, LocalEulerAngles, 1, y); }
Transform& TransformExtension::SetLocalEulerAngleZ(Transform& t, float z) { return SetAxis(t, LocalEulerAngles, 2, z); }
Transform& TransformExtension::SetLocalEulerAngle(Transform& t, float x, float y, float z) {
    return SetWhole(t, LocalEulerAngles, {x, y, z});
}
Transform& TransformExtension::SetLocalEulerAngle(Transform& t, Vector3 degrees) {
    return SetWhole(t, LocalEulerAngles, degrees);
}
// The angles are relative to each one's parent; the SetEulerAngle form with a source matches the
// world angles instead.
Transform& TransformExtension::SetLocalEulerAngle(Transform& t, const Transform& source) {
    return SetWhole(t, LocalEulerAngles, source.localEulerAngles());
}

Transform& TransformExtension::SetEulerAngleX(Transform& t, float x) { return SetAxis(t, EulerAngles, 0, x); }
Transform& TransformExtension::SetEulerAngleY(Transform& t, float y) { return SetAxis(t, EulerAngles, 1, y); }
Transform& TransformExtension::SetEulerAngleZ(Transform& t, float z) { return SetAxis(t, EulerAngles, 2, z); }
Transform& TransformExtension::SetEulerAngle(Transform& t, float x, float y, float z) {
    return SetWhole(t, EulerAngles, {x, y, z});
}
Transform& TransformExtension::SetEulerAngle(Transform& t, Vector3 degrees) {
    return SetWhole(t, EulerAngles, degrees);
}
Transform& TransformExtension::SetEulerAngle(Transform& t, const Transform& source) {
    return SetWhole(t, EulerAngles, source.eulerAngles());
}

// The same write as SetEulerAngle with three numbers, but without a result, so it cannot stand
// inside a chain. SetLocalEulerAngles relates to SetLocalEulerAngle in the same way.
void TransformExtension::SetEulerAngles(Transform& t, float x, float y, float z) { t.SetEulerAngles({x, y, z}); }
void TransformExtension::SetLocalEulerAngles(Transform& t, float x, float y, float z) {
    t.SetLocalEulerAngles({x, y, z});
}

// The getters overwrite all three references and leave the transform as it is. Lua reaches them
// through the lambdas in Describe, which turn pointers into these references.
void TransformExtension::GetLocalPosition(const Transform& t, float& x, float& y, float& z) {
    Get(t, LocalPosition, x, y, z);
}
void TransformExtension::GetPosition(const Transform& t, float& x, float& y, float& z) { Get(t, Position, x, y, z); }
void TransformExtension::GetLocalScale(const Transform& t, float& x, float& y, float& z) {
    Get(t, LocalScale, x, y, z);
}
void TransformExtension::GetLocalEulerAngle(const Transform& t, float& x, float& y, float& z) {
    Get(t, LocalEulerAngles, x, y, z);
}
void TransformExtension::GetEulerAngle(const Transform& t, float& x, float& y, float& z) {
    Get(t, EulerAngles, x, y, z);
}

Transform& TransformExtension::ResetLocal(Transform& t) { return SetLocal(t, Vector3(0), Quaternion(), Vector3(1)); }

// Below a parent, the local values become whatever cancels the parent out: with an unrotated,
// unscaled parent at (5, 0, 0), the local position ends as (-5, 0, 0).
Transform& TransformExtension::ResetWorld(Transform& t) {
    t.SetPosition(Vector3(0));
    t.SetRotation(Quaternion());
    return t;
}

// All three values are read before the first one is written. That matters when the source is a
// child of t, because moving t would shift the source's world position in the middle of the copy.
Transform& TransformExtension::SetWorld(Transform& t, const Transform& source) {
    return SetWorld(t, source.position(), source.rotation(), source.localScale());
}

// The scale is the local one even here, so below a parent of scale 2 the object appears twice as
// large as the same value does without a parent.
Transform& TransformExtension::SetWorld(Transform& t, Vector3 position, Quaternion rotation, Vector3 localScale) {
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetLocalScale(localScale);
    return t;
}

// Reads the source completely before writing, and ignores that the two may have different parents.
Transform& TransformExtension::SetLocal(Transform& t, const Transform& source) {
    return SetLocal(t, source.localPosition(), source.localRotation(), source.localScale());
}

Transform& TransformExtension::SetLocal(Transform& t, Vector3 localPosition, Quaternion localRotation,
                                        Vector3 localScale) {
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
    return t;
}

// Measured from the world position in a straight line: from (0, 0, 0) to the point (3, 4, 0) it is
// 5.
float TransformExtension::GetDistance(const Transform& t, float x, float y, float z) {
    return glm::distance(t.position(), Vector3(x, y, z));
}

// A single step in world space, so the caller repeats it to arrive. From (0, 0, 0) towards (10, 0,
// 0) with a delta of 3 it reaches (3, 0, 0); with less than 3 left it stops at the point.
void TransformExtension::MoveTowards(Transform& t, float x, float y, float z, float maxDistanceDelta) {
    t.SetPosition(Engine::MoveTowards(t.position(), {x, y, z}, maxDistanceDelta));
}

Transform& TransformExtension::DoTransform(Transform& t, TransformOption option) {
    // Two separate tests, so both resets can run. With ResetLocal | ResetWorld, the scale of one
    // comes from the first, and the second then decides the position and rotation.
    if (HasFlag(option, TransformOption::ResetLocal)) ResetLocal(t);
    if (HasFlag(option, TransformOption::ResetWorld)) ResetWorld(t);
    return t;
}

Transform& TransformExtension::ExchangeLocal(Transform& t, Transform& source) {
    // The snapshot has to come before SetLocal, which overwrites t; without it the source would
    // only get its own values back.
    const Placement own(t);
    SetLocal(t, source);
    own.ApplyTo(source);
    return t;
}

Transform& TransformExtension::ExchangeParent(Transform& t, Transform& source, TransformOption option) {
    // Kept from the start, because the first SetParent below replaces it and the source still
    // needs it.
    Transform* const parent = t.parent();
    // The option is compared as a whole here, not flag by flag: ResetLocal | ExchangeLocal is 9,
    // matches no case and ends in the default, as ResetWorld alone does.
    switch (option) {
        case TransformOption::None:
        case TransformOption::ResetLocal:
            t.SetParent(source.parent());
            source.SetParent(parent);
            // The resets follow both changes of parent, since SetParent keeps the world placement
            // by rewriting the local values and would undo an earlier reset. With None these two
            // calls do nothing.
            DoTransform(t, option);
            DoTransform(source, option);
            break;
        case TransformOption::ExchangeLocal: {
            // Taken before t moves, because SetParent changes the local values of t.
            const Placement own(t);
            t.SetParent(source.parent());
            // Must run while the source is still below its old parent, as its local values are the
            // ones t needs. If t was at local (1, 0, 0) below A and the source at (2, 0, 0) below
            // B, t ends at (2, 0, 0) below B and the source at (1, 0, 0) below A.
            SetLocal(t, source);
            source.SetParent(parent);
            own.ApplyTo(source);
            break;
        }
        default: break;
    }
    return t;
}

// The result is the caller's own vector, so changing it leaves the hierarchy alone.
std::vector<Transform*> TransformExtension::FindChilds(const Transform& t) { return t.children(); }

std::vector<Transform*> TransformExtension::FindChilds(const Transform& t, const Predicate& predicate) {
    std::vector<Transform*> found;
    // Shares the filter with the list form, which appends to the empty vector made here.
    FindChilds(t, &found, predicate);
    return found;
}

void TransformExtension::FindChilds(const Transform& t, std::vector<Transform*>* list) {
    // The begin and end come from two calls, so this depends on children() returning a reference
    // to one and the same vector, not a copy.
    if (list) list->insert(list->end(), t.children().begin(), t.children().end());
}

void TransformExtension::FindChilds(const Transform& t, std::vector<Transform*>* list, const Predicate& predicate) {
    if (!list) return;
    // The predicate is outside code that may add, move or destroy children, so the walk goes over
    // a copy. Children added meanwhile are not visited, and one destroyed by an earlier call is
    // skipped by the IsAlive test. An empty predicate is never called.
    for (Transform* child : std::vector(t.children())) {
        if (child->IsAlive() && (!predicate.target() || predicate(*child))) list->push_back(child);
    }
}

// Activation runs callbacks, and a callback may change the hierarchy: so these walk copies.
Transform& TransformExtension::ActiveChilds(Transform& t, bool active) {
    for (Transform* child : std::vector(t.children())) {
        // Tested at each turn and not once up front, because activating one child may destroy a
        // later one.
        if (child->IsAlive()) child->sceneObject().SetActive(active);
    }
    return t;
}

Transform& TransformExtension::ActiveChilds(Transform& t, const Predicate& activePredicate) {
    for (Transform* child : std::vector(t.children())) {
        // The predicate is asked right before its child is switched, so it sees what the earlier
        // children's activation has already changed. A child that it turns down is made inactive,
        // not left as it was.
        if (child->IsAlive()) child->sceneObject().SetActive(activePredicate(*child));
    }
    return t;
}

}  // namespace XFramework::Extension
