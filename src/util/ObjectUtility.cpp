/*
 * Attaches scene objects to parents, blends points, and finds described members by name. The scene
 * object overloads reduce to transforms, and all but the one that keeps the world place end in
 * `AttachLocally`. Reads and writes of members go through `Lookup`, which picks the type to search
 * and then walks it and its bases for a field that the flags admit. A nested read repeats the
 * plain read for each part of the path.
 */
#include "util/ObjectUtility.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace XFramework {
namespace {

using Engine::Field;
using Engine::Transform;
using Engine::Type;
using Engine::Value;

// Null passes through as null, so the overloads for transforms make the one check for a missing
// object.
Transform* TransformOf(Engine::SceneObject* object) { return object ? &object->transform() : nullptr; }

/// Parents the child without keeping its place in the world; the local position and rotation are set after.
void AttachLocally(Transform* child, Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) {
    if (!child || !parent) return;
    child->SetParent(parent, false);
    child->SetLocalPosition(position);
    child->SetLocalRotation(rotation);
}

// A field needs both a scope flag and a visibility flag. `Public` alone admits nothing, because
// neither `Static` nor `Instance` is set.
bool Admits(const Field& field, BindingFlags flags) {
    const bool scope = HasFlag(flags, field.isStatic ? BindingFlags::Static : BindingFlags::Instance);
    return scope && HasFlag(flags, field.isPublic ? BindingFlags::Public : BindingFlags::NonPublic);
}

// Walks from the type up through its bases, so a derived field hides a base field of the same
// name. A field that the flags refuse does not end the search: an admitted one of that name
// further up is still found.
const Field* FindOn(const Type& type, std::string_view name, BindingFlags flags) {
    const bool inherited = !HasFlag(flags, BindingFlags::DeclaredOnly);
    // With `DeclaredOnly` the next type is null, which ends the loop after the first.
    for (const Type* each = &type; each; each = inherited ? each->base() : nullptr) {
        for (const auto& field : each->fields()) {
            if (field->name == name && Admits(*field, flags)) return field.get();
        }
    }
    return nullptr;
}

// The type's own chain wins. The second search adds the interfaces, and with `DeclaredOnly` also
// the bases that the first one left out.
const Field* FindMember(const Type& type, std::string_view name, bool includeAllBases, BindingFlags flags) {
    if (const Field* field = FindOn(type, name, flags)) return field;
    if (!includeAllBases) return nullptr;
    for (const Type* each : ObjectUtility::GetBaseClassesAndInterfaces(type, false)) {
        if (const Field* field = FindOn(*each, name, flags)) return field;
    }
    return nullptr;
}

/// Only objects and structs have described members.
const Type* MemberHolder(const Value& obj, std::string_view name) {
    // Nil and a destroyed object throw, while any other kind without members gives null, which
    // callers take as no such member.
    switch (obj.kind()) {
        case Value::Kind::Nil: throw Engine::Error("cannot reach the member {} of nil", name);
        case Value::Kind::Object:
            if (!obj.object()) throw Engine::DeadObjectError("{}: the object has been destroyed", name);
            return &Engine::TypeOf(*obj.object());
        case Value::Kind::Struct: return &obj.type();
        default: return nullptr;
    }
}

const Field* Lookup(const Value& obj, std::string_view name, bool includeAllBases, BindingFlags flags) {
    const Type* type = MemberHolder(obj, name);
    return type ? FindMember(*type, name, includeAllBases, flags) : nullptr;
}

// A static field belongs to no instance and gets an empty receiver.
Engine::Receiver ReceiverFor(const Field& field, Value& obj) {
    return field.isStatic ? Engine::Receiver() : Engine::Receiver::Of(obj);
}

}  // namespace

void ObjectUtility::AttachToParentAndResetLocalTrans(Engine::SceneObject* child, Engine::SceneObject* parent) {
    AttachToParentAndResetLocalTrans(TransformOf(child), TransformOf(parent));
}

void ObjectUtility::AttachToParentAndResetLocalTrans(Transform* child, Transform* parent) {
    AttachLocally(child, parent, {}, {});
}

void ObjectUtility::AttachToParentAndKeepTrans(Engine::SceneObject* child, Engine::SceneObject* parent) {
    AttachToParentAndKeepTrans(TransformOf(child), TransformOf(parent));
}

void ObjectUtility::AttachToParentAndKeepTrans(Transform* child, Transform* parent) {
    if (child && parent) child->SetParent(parent, true);
}

void ObjectUtility::AttachToParentAndKeepLocalTrans(Engine::SceneObject* child, Engine::SceneObject* parent) {
    AttachToParentAndKeepLocalTrans(TransformOf(child), TransformOf(parent));
}

// The local position and rotation are read as arguments, before `AttachLocally` changes the
// parent. The check of `child` guards these reads; a missing parent is caught further down.
void ObjectUtility::AttachToParentAndKeepLocalTrans(Transform* child, Transform* parent) {
    if (child) AttachLocally(child, parent, child->localPosition(), child->localRotation());
}

void ObjectUtility::AttachToParentAndSetLocalTrans(Engine::SceneObject* child, Engine::SceneObject* parent,
                                                   Engine::Vector3 newPos, Engine::Quaternion newQuat) {
    AttachToParentAndSetLocalTrans(TransformOf(child), TransformOf(parent), newPos, newQuat);
}

void ObjectUtility::AttachToParentAndSetLocalTrans(Transform* child, Transform* parent, Engine::Vector3 newPos,
                                                   Engine::Quaternion newQuat) {
    AttachLocally(child, parent, newPos, newQuat);
}

// Only the proportion of the ratios counts: 1 and 3 give (a * 3 + b * 1) / 4, a quarter of the way
// from `pointa` to `pointb`, and so do 2 and 6.
Engine::Vector3 ObjectUtility::GetPointBetweenAAndBWithRatio(Engine::Vector3 pointa, float ratioa,
                                                             Engine::Vector3 pointb, float ratiob) {
    return (pointa * ratiob + pointb * ratioa) / (ratioa + ratiob);
}

Engine::Vector3 ObjectUtility::CubicBezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                           Engine::Vector3 p3, float t) {
    t = Engine::Clamp01(t);
    const float u = 1 - t;
    // The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125; at 0 only
    // `p0` counts and at 1 only `p3`.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Lists the direct base, then the type's own interfaces, then what the same call gives for the
// base. If C derives from B and B from A, and both C and B have the interface I, then C gives B,
// I, A.
std::vector<const Type*> ObjectUtility::GetBaseClassesAndInterfaces(const Type& type, bool includeSelf) {
    std::vector<const Type*> types;
    if (includeSelf) types.push_back(&type);
    const Type* base = type.base();
    // The recursion ends here, and `Engine::Object` is left out of the list as a base.
    if (!base || base == &Engine::TypeOf<Engine::Object>()) {
        types.insert(types.end(), type.interfaces().begin(), type.interfaces().end());
        return types;
    }
    std::vector<const Type*> found{base};
    found.insert(found.end(), type.interfaces().begin(), type.interfaces().end());
    for (const Type* each : GetBaseClassesAndInterfaces(*base, false)) found.push_back(each);
    for (const Type* each : found) {
        // The first occurrence keeps its place, so nearer types stay ahead of farther ones.
        if (std::ranges::find(types, each) == types.end()) types.push_back(each);
    }
    return types;
}

Value ObjectUtility::MemberValue(std::string_view name, const Value& obj, bool includeAllBases, BindingFlags bindings) {
    const Field* field = Lookup(obj, name, includeAllBases, bindings);
    if (!field) return {};
    // `ReceiverFor` takes a `Value` that it may change, and `obj` is const, hence the local one.
    Value holder = obj;
    return field->Get(ReceiverFor(*field, holder));
}

void ObjectUtility::SetMemberValue(std::string_view name, Value& obj, const Value& value, bool includeAllBases,
                                   BindingFlags bindings) {
    if (const Field* field = Lookup(obj, name, includeAllBases, bindings)) field->Set(ReceiverFor(*field, obj), value);
}

Value ObjectUtility::NestedValue(std::string_view path, const Value& obj, bool includeAllBases) {
    Value current = obj;
    for (const std::string_view part : Engine::Split(path, '.')) {
        // A destroyed object ends the walk as nil does.
        if (current.IsNil() || (current.kind() == Value::Kind::Object && !current.object())) return {};
        // The check above runs before each step because `MemberValue` throws on nil and on
        // destroyed objects. The value of the last part is not checked and is returned as it is.
        current = MemberValue(part, current, includeAllBases, BindingFlags::Default);
    }
    return current;
}

}  // namespace XFramework
