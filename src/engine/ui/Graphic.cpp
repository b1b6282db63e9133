/*
 * Keeps a graphic's mesh, material and tint, and records what has to be done again when they
 * change. Geometry changes set the mesh flag, and `RebuildMesh` then runs `BuildMesh` and the mesh
 * effects; other changes set only the look flag. Fading graphics share one list, which `StepFades`
 * advances and prunes.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Canvases.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/MeshEffect.h"

namespace Engine {
namespace {

std::vector<Ref<Graphic>>& Fading() {
    static Immortal<std::vector<Ref<Graphic>>> fading;
    return *fading;
}

}  // namespace

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Saved("color", &Graphic::color, &Graphic::SetColor)
        .Saved(
            "material", [](Graphic& graphic) { return graphic.m_material.Get(); },
            [](Graphic& graphic, Material* material) { graphic.SetMaterial(material); })
        .Saved("raycastTarget", &Graphic::raycastTarget)
        .Property("canvas", [](Graphic& graphic) { return Ref<Canvas>(graphic.canvas()); });
}

void Graphic::FadeTint(Color target, float seconds) {
    // Written as a negation so that NaN also takes the immediate path, along with zero and
    // negative times.
    if (!(seconds > 0) || !isActiveAndEnabled()) {
        m_fade.reset();
        if (m_tint != target) MarkLookChanged();
        m_tint = target;
        return;
    }
    // A graphic whose fade is still running is in the list already. Its new fade starts from the
    // tint reached so far, so the colour does not jump.
    if (!m_fade) Fading().push_back(this);
    m_fade = Fade{m_tint, target, seconds};
}

Material& Graphic::material() const { return m_material ? *m_material : defaultMaterial(); }

void Graphic::SetMaterial(Material* material) {
    if (m_material.Get() == material) return;
    m_material = material;
    MarkLookChanged();
}

Material& Graphic::defaultMaterial() const { return Material::defaultUI(); }

Canvas* Graphic::canvas() const {
    // The search begins at the graphic's own object and passes over canvases that are disabled or
    // inactive.
    for (const Transform* at = &transform(); at; at = at->parent()) {
        if (auto* found = at->sceneObject().GetComponent<Canvas>(); found && found->isActiveAndEnabled()) return found;
    }
    return nullptr;
}

void Graphic::BuildMesh(GraphicMesh& mesh) {
    mesh.AddRect(rectTransform().rect(), {0, 0, 1, 1}, Color32::From(m_color));
}

void Graphic::OnEnable() {
    MarkMeshDirty();
    MarkLookChanged();
}

void Graphic::OnDisable() {
    // A tint that was on its way arrives at once, as it would while the graphic is not drawn.
    if (m_fade) {
        m_tint = m_fade->to;
        m_fade.reset();
    }
}

void Graphic::RebuildMesh() {
    // A build that fails shows nothing until the graphic is next marked, and keeps the rest of the screen going.
    m_meshDirty = false;
    m_mesh.Clear();
    const bool built = Guarded([&] {
        BuildMesh(m_mesh);
        const std::vector<Ref<Component>>& components = sceneObject().components();
        // Effects run in component order, each on the mesh that the previous one left. The size is
        // read again at each step, in case an effect changes the list.
        for (size_t i = 0; i < components.size(); ++i) {
            auto* effect = components[i].As<MeshEffect>();
            if (effect && effect->isActiveAndEnabled()) effect->ModifyMesh(m_mesh);
        }
    });
    if (!built) m_mesh.Clear();
    m_lookChanged = true;
    ++Canvases::s_counters.meshesBuilt;
}

// Needs a fade in `m_fade`. With 0.2 seconds in all and 0.05 elapsed, progress is 0.25; the clamp
// makes a long frame end exactly on the target.
void Graphic::StepFade() {
    m_fade->elapsed += Time::unscaledDeltaTime();
    const float progress = Clamp01(m_fade->elapsed / m_fade->seconds);
    m_tint = Lerp(m_fade->from, m_fade->to, progress);
    MarkLookChanged();
    if (progress >= 1) m_fade.reset();
}

void Graphic::StepFades() {
    std::vector<Ref<Graphic>>& fading = Fading();
    for (const Ref<Graphic>& graphic : fading) {
        if (graphic && graphic->m_fade) graphic->StepFade();
    }
    // Drops finished fades, those that `FadeTint` or `OnDisable` ended early, and empty
    // references, after the loop so that it never runs over a shrinking list.
    std::erase_if(fading, [](const Ref<Graphic>& graphic) { return !graphic || !graphic->m_fade; });
}

void MaskableGraphic::Describe(TypeBuilder<MaskableGraphic>& type) {
    type.Saved("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);
}

void MaskableGraphic::SetMaskable(bool maskable) {
    if (std::exchange(m_maskable, maskable) != maskable) MarkLookChanged();
}

ClipMask* MaskableGraphic::ChooseMask(ClipMask* offered) const {
    // An active mask in `m_addedTo` wins even when `m_maskable` is false; that flag only decides
    // about the offered one.
    if (ClipMask* added = m_addedTo.Get(); added && added->isActiveAndEnabled()) return added;
    return m_maskable ? offered : nullptr;
}

}  // namespace Engine
