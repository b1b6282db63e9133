/*
 * Builds each of the two stencil materials on its first use and returns the same one from then on.
 * They agree through one reference value: the mask writes it, and the overlay is rejected where it
 * finds it.
 */
#include "ui/HoleImage.h"

#include "engine/assets/Material.h"

namespace XFramework::UI {
namespace {

using Engine::Material;
using Engine::StencilState;

constexpr uint8_t HoleReference = 1;

Engine::Ref<Material> MakeMaskMaterial() {
    StencilState state;
    state.reference = HoleReference;
    state.test = Engine::StencilTest::Always;
    state.operation = Engine::StencilOperation::Replace;
    // The colour mask of zero blocks colour output, while the stencil is still written.
    return Material::defaultUI().WithStencil(state, 0);
}

Engine::Ref<Material> MakeUIMaterial() {
    StencilState state;
    state.reference = HoleReference;
    state.test = Engine::StencilTest::NotEqual;
    state.operation = Engine::StencilOperation::Keep;
    // Only the lowest bit is compared: a stencil value of 3 counts as marked, 2 does not.
    state.readMask = 1;
    state.writeMask = 0;
    return Material::defaultUI().WithStencil(state, Engine::RenderState::AllChannels);
}

}  // namespace

Material& HoleMaterail::defaultMaskMaterial() {
    static Engine::Immortal<Engine::Ref<Material>> material(MakeMaskMaterial());
    return **material;
}

Material& HoleMaterail::defaultUIMaterial() {
    static Engine::Immortal<Engine::Ref<Material>> material(MakeUIMaterial());
    return **material;
}

}  // namespace XFramework::UI
