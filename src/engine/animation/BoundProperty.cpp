/*
 * Joins a property track to a live object and writes its value for a given time. The constructor
 * does the lookups and checks once and throws if one fails, so that Apply only has to evaluate the
 * keys and set the field, or one member of a struct field.
 */
#include "engine/animation/BoundProperty.h"

#include "engine/world/SceneObject.h"

namespace Engine {
namespace {

Object& FindTarget(const PropertyTrack& track, Transform& root) {
    Transform* transform = track.path.empty() ? &root : root.Find(track.path);
    if (!transform) throw Error("there is no object at \"{}\"", track.path);
    if (track.component.empty()) return *transform;

    const Type* type = Type::Find(track.component);
    // The scene object is not one of its own components, so it is answered before the component
    // lookup.
    if (type == &TypeOf<SceneObject>()) return transform->sceneObject();
    Component* component = type ? transform->sceneObject().GetComponent(*type) : nullptr;
    if (!component) throw Error("\"{}\" has no {}", transform->name(), track.component);
    return *component;
}

const Field& FindProperty(const Type& type, std::string_view name) {
    const Field* field = type.FindField(name);
    if (!field || field->isStatic || !field->isPublic || !field->IsWritable()) {
        throw Error("{} has no property \"{}\" to animate", type.fullName(), name);
    }
    return *field;
}

/// Turns the keys into the alternative that has the property's type, if there is one; they are then blended.
template <class... T>
void Specialise(std::variant<Keys<Value>, Keys<T>...>& keys, const Shape& shape) {
    // Goes through a plain value, because assigning another alternative replaces the keys being
    // read. If no type matches, the keys stay as they are.
    const Value rows = ToValue(std::get<Keys<Value>>(keys));
    ((&shape == &ShapeOf<T> ? void(keys = FromValue<Keys<T>>(rows)) : void()), ...);
}

}  // namespace

BoundProperty::BoundProperty(const PropertyTrack& track, Transform& root)
    : m_target(FindTarget(track, root)), m_keys(track.keys) {
    const std::string_view property = track.property;
    // In "position.x", position becomes m_field and x becomes m_part; without a dot the whole name
    // is the field.
    const size_t dot = property.find('.');
    m_field = &FindProperty(TypeOf(*m_target), property.substr(0, dot));
    if (dot != std::string_view::npos) {
        const Value whole = m_field->Get(*m_target);
        if (whole.kind() != Value::Kind::Struct) throw Error("{} has no parts", m_field->label);
        m_part = &FindProperty(whole.type(), property.substr(dot + 1));
    }

    const Shape& shape = (m_part ? m_part : m_field)->shape();
    if (track.keys.empty()) throw Error("the track of {} has no keys", m_field->label);
    for (const Key<Value>& key : track.keys.keys()) {
        if (shape.fits(key.value) == Fit::No) Detail::ThrowMismatch(shape, key.value);
    }
    Specialise(m_keys, shape);
}

void BoundProperty::Apply(float time) const {
    if (!m_target) return;
    const Value value = std::visit([&](const auto& keys) { return ToValue(keys.Evaluate(time)); }, m_keys);
    if (!m_part) return m_field->Set(*m_target, value);

    // Reads the struct anew each time, so that animating x keeps whatever y holds now.
    Value whole = m_field->Get(*m_target);
    m_part->Set(Receiver::Of(whole), value);
    m_field->Set(*m_target, whole);
}

}  // namespace Engine
