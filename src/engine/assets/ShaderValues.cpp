/*
 * Stores uniform values in a flat list of pairs, where a property is found by comparing pointers
 * to interned names. Setters go through Edit and replace the whole value, so a property can change
 * its kind. The numeric getters go through ToVector and so read across kinds.
 */
#include "engine/assets/ShaderValues.h"

#include <set>

namespace Engine {
namespace {

// Equal names give the same address, which is what makes comparing pointers enough. A set never
// moves its elements, so the addresses stay valid as names are added.
const std::string& Intern(std::string_view name) {
    static Immortal<std::set<std::string, std::less<>>> names;
    const auto found = names->find(name);
    return found != names->end() ? *found : *names->emplace(name).first;
}

}  // namespace

ShaderProperty::ShaderProperty(std::string_view name) : m_name(&Intern(name)) {}

ShaderValues& ShaderValues::global() {
    static Immortal<ShaderValues> values;
    return *values;
}

float ShaderValues::GetFloat(ShaderProperty property) const { return GetVector(property).x; }

Vector4 ShaderValues::GetVector(ShaderProperty property) const {
    const ShaderValue* value = Find(property);
    return value ? ToVector(*value) : Vector4();
}

Color ShaderValues::GetColor(ShaderProperty property) const {
    const Vector4 vector = GetVector(property);
    return {vector.x, vector.y, vector.z, vector.w};
}

Texture* ShaderValues::GetTexture(ShaderProperty property) const {
    // get_if gives null both for a property that is not set and for a value of another kind.
    const auto* texture = std::get_if<Ref<Texture>>(Find(property));
    return texture ? texture->Get() : nullptr;
}

const ShaderValue* ShaderValues::Find(ShaderProperty property) const {
    for (const auto& [key, value] : m_entries) {
        if (key == property) return &value;
    }
    return nullptr;
}

ShaderValue& ShaderValues::Edit(ShaderProperty property) {
    if (const ShaderValue* value = Find(property)) return const_cast<ShaderValue&>(*value);
    // The new entry starts as the float 0. Adding an entry may move the list, so a reference from
    // an earlier call must not be kept across it.
    return m_entries.emplace_back(property, 0.0f).second;
}

Vector4 ToVector(const ShaderValue& value) {
    // A float fills only the first component: 0.5 becomes (0.5, 0, 0, 0), which as a colour has
    // zero alpha.
    if (const auto* number = std::get_if<float>(&value)) return {*number, 0, 0, 0};
    if (const auto* color = std::get_if<Color>(&value)) return {color->r, color->g, color->b, color->a};
    const auto* vector = std::get_if<Vector4>(&value);
    return vector ? *vector : Vector4();
}

}  // namespace Engine
