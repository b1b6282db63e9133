#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets/Texture.h"

namespace Engine {

/// The name of a shader's uniform, resolved once so that it compares as a number does.
class ShaderProperty {
public:
    ShaderProperty(std::string_view name);
    ShaderProperty(const char* name) : ShaderProperty(std::string_view(name)) {}
    ShaderProperty(const std::string& name) : ShaderProperty(std::string_view(name)) {}

    const std::string& name() const { return *m_name; }
    bool operator==(const ShaderProperty&) const = default;

private:
    const std::string* m_name;
};

using ShaderValue = std::variant<float, Vector4, Color, Ref<Texture>, std::vector<float>>;

/// Values for uniforms, by name. One that is not set reads as zero or as no texture.
class ShaderValues {
public:
    using Entry = std::pair<ShaderProperty, ShaderValue>;

    /// What a shader gets for the properties that its material does not set.
    static ShaderValues& global();

    float GetFloat(ShaderProperty property) const;
    void SetFloat(ShaderProperty property, float value) { Set(property, value); }
    Vector4 GetVector(ShaderProperty property) const;
    void SetVector(ShaderProperty property, Vector4 value) { Set(property, value); }
    Color GetColor(ShaderProperty property) const;
    void SetColor(ShaderProperty property, Color value) { Set(property, value); }
    Texture* GetTexture(ShaderProperty property) const;
    void SetTexture(ShaderProperty property, Ref<Texture> value) { Set(property, std::move(value)); }

    /// Null when the property is not set.
    const ShaderValue* Find(ShaderProperty property) const;
    void Set(ShaderProperty property, ShaderValue value) { Edit(property) = std::move(value); }
    /// The property's value for writing; it is added when it is not set.
    ShaderValue& Edit(ShaderProperty property);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

/// A number, a vector or a colour as four numbers; anything else as zero.
Vector4 ToVector(const ShaderValue& value);

}  // namespace Engine
