/*
 * Tracks the enabled renderers and copies materials when a renderer needs its own. Enabling
 * appends to one shared list and notes the slot; disabling empties that slot without a search.
 * Each renderer's slot number must match its place in the list, so closing the gaps renumbers them
 * all.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

struct Roster {
    std::vector<Renderer*> slots;
    size_t vacancies = 0;
};

Roster& roster() {
    static Immortal<Roster> roster;
    return *roster;
}

}  // namespace

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.SavedOnly("materials", &Renderer::m_materials)
        .Saved("sortingOrder", &Renderer::sortingOrder)
        .Saved("lightmapIndex", &Renderer::lightmapIndex)
        .Saved("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
        .Saved("isStatic", &Renderer::isStatic)
        .Property("material", &Renderer::material, &Renderer::SetSharedMaterial);
}

std::span<Renderer* const> Renderer::all() { return roster().slots; }

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (m_materials.empty()) m_materials.emplace_back();
    m_materials.front() = std::move(material);
}

Material* Renderer::material() {
    if (!m_materials.empty()) Own(0);
    return sharedMaterial();
}

const std::vector<Ref<Material>>& Renderer::materials() {
    for (size_t position = 0; position < m_materials.size(); ++position) Own(position);
    return m_materials;
}

// The copy goes into both lists, so the next call finds them equal and copies nothing. A material
// set afterwards differs from the noted copy and is copied on the next request.
void Renderer::Own(size_t position) {
    m_ownMaterials.resize(m_materials.size());
    Ref<Material>& material = m_materials[position];
    if (material && material != m_ownMaterials[position]) material = m_ownMaterials[position] = material->Copy();
}

void Renderer::OnEnable() {
    m_slot = roster().slots.size();
    roster().slots.push_back(this);
}

void Renderer::OnDisable() {
    auto& [slots, vacancies] = roster();
    // The noted slot may belong to another renderer by now, which must stay listed.
    if (m_slot >= slots.size() || slots[m_slot] != this) return;
    slots[m_slot] = nullptr;
    // Closing the gaps only now and then keeps the order, which settles ties in sorting, at a constant cost.
    if (++vacancies * 2 <= slots.size()) return;
    // Of 4 slots, the third vacancy gets here, since 3 * 2 > 4.
    std::erase(slots, nullptr);
    vacancies = 0;
    for (size_t slot = 0; slot < slots.size(); ++slot) slots[slot]->m_slot = slot;
}

}  // namespace Engine
