/*
 * Materials are described here to the type system, together with their copying and their keyword
 * list. The values set by name live in one list of mixed kinds; for saving, that list is split
 * into one table for each of four kinds, and loading puts the tables back through `Set`. Keywords
 * stay sorted and unique because additions go through `SetKeyword`, and `HasKeyword` depends on
 * that order.
 */
#include "engine/assets/Material.h"

#include <algorithm>
#include <map>

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

// Accepts letters, digits and underscores, but no digit in front and no empty text: "FOG_2"
// passes, "2FOG" does not.
bool IsIdentifier(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'A' (0x41) into 'a' (0x61),
    // so one range covers both cases.
    const auto belongs = [&](char c) { return c == '_' || isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
    return !text.empty() && !isDigit(text.front()) && std::ranges::all_of(text, belongs);
}

// Picks the entries whose value is a `T` and leaves out the other kinds; the map orders them by
// name.
template <class T>
std::map<std::string, T> ValuesOf(const Material& material) {
    std::map<std::string, T> values;
    for (const auto& [property, value] : material.entries()) {
        if (const T* match = std::get_if<T>(&value)) values.emplace(property.name(), *match);
    }
    return values;
}

/// One kind of value: its saved table, and "Get" and "Set" followed by the kind's name.
template <class T, class Getter>
void DescribeValues(TypeBuilder<Material>& type, std::string_view table, const std::string& kind, Getter getter) {
    // Sets the names that the table holds, without first clearing the others.
    const auto setAll = [](Material& self, const std::map<std::string, T>& values) {
        for (const auto& [name, value] : values) self.Set(name, value);
    };
    // For "Float" this makes `GetFloat`, `SetFloat` and the static `SetGlobalFloat`, which writes
    // to the values shared by all materials.
    type.Saved(table, &ValuesOf<T>, setAll)
        .Method("Get" + kind, [getter](const Material& self, std::string_view name) { return (self.*getter)(name); })
        .Method("Set" + kind, [](Material& self, std::string_view name, T value) { self.Set(name, value); })
        .Static("SetGlobal" + kind, [](std::string_view name, T value) { ShaderValues::global().Set(name, value); });
}

}  // namespace

void StencilState::Describe(TypeBuilder<StencilState>& type) {
    type.Saved("reference", &StencilState::reference)
        .Saved("test", &StencilState::test)
        .Saved("operation", &StencilState::operation)
        .Saved("readMask", &StencilState::readMask)
        .Saved("writeMask", &StencilState::writeMask);
}

void Material::Describe(TypeBuilder<Material>& type) {
    type.Constructor<Ref<Shader>>({nullptr})
        .Saved("shader", &Material::shader)
        .Saved("texture", &Material::texture)
        .Saved("keywords", &Material::keywords, &Material::SetKeywords)
        .Saved("blend", &Material::blend)
        .Saved("cullBackFaces", &Material::cullBackFaces)
        .Saved("depthTest", &Material::depthTest)
        .Saved("colorMask", &Material::colorMask)
        .Saved("stencil", &Material::stencil)
        .Method("HasKeyword", &Material::HasKeyword);
    DescribeValues<float>(type, "floats", "Float", &Material::GetFloat);
    DescribeValues<Vector4>(type, "vectors", "Vector", &Material::GetVector);
    DescribeValues<Color>(type, "colors", "Color", &Material::GetColor);
    DescribeValues<Ref<Texture>>(type, "textures", "Texture", &Material::GetTexture);
}

// Made on the first call and shared from then on, so a change to it shows wherever it is used.
Material& Material::defaultUI() {
    static Immortal<Ref<Material>> material;
    if (!*material) {
        *material = New<Material>();
        (*material)->SetName("Default UI");
    }
    return **material;
}

Ref<Material> Material::Copy() const {
    const Ref<Material> copy = New<Material>(shader);
    copy->SetName(name());
    // The casts assign one base at a time, so the `Asset` part is not assigned; the name was set
    // separately above.
    static_cast<ShaderValues&>(*copy) = *this;
    static_cast<RenderState&>(*copy) = *this;
    copy->texture = texture;
    copy->m_keywords = m_keywords;
    return copy;
}

Ref<Material> Material::WithStencil(const StencilState& state, uint8_t channels) const {
    const Ref<Material> copy = Copy();
    copy->stencil = state;
    copy->colorMask = channels;
    return copy;
}

// Going through `SetKeyword` checks, sorts and removes duplicates: "B", "A", "B" becomes "A", "B".
void Material::SetKeywords(const std::vector<std::string>& keywords) {
    m_keywords.clear();
    for (const std::string& keyword : keywords) SetKeyword(keyword, true);
}

bool Material::HasKeyword(std::string_view keyword) const {
    return std::binary_search(m_keywords.begin(), m_keywords.end(), keyword);
}

// Inserting at the lower bound keeps the order that the binary search needs: "B" goes between "A"
// and "C". The check comes first, so switching off a malformed keyword throws too.
void Material::SetKeyword(const std::string& keyword, bool enabled) {
    if (!IsIdentifier(keyword)) throw Error("\"{}\" cannot be a shader keyword", keyword);
    if (!enabled)
        std::erase(m_keywords, keyword);
    else if (!HasKeyword(keyword))
        m_keywords.insert(std::ranges::lower_bound(m_keywords, keyword), keyword);
}

}  // namespace Engine
