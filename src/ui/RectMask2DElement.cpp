/*
 * Ties graphics to the nearest enabled clip mask above them. The element does so for one graphic
 * and the group for those it gathered below itself; their `UpdateClipParent` looks the mask up
 * again, compares it with the remembered one and moves the graphics across. It relies on what
 * `Awake` collected and has to be called again after a change of parent or of enabled state. The
 * particle class instead writes the mask's bounds into materials, once, in `Start`.
 */
#include "ui/RectMask2DElement.h"

#include "core/ListPool.h"
#include "engine/assets/Material.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace XFramework::UI {
namespace {

using Engine::ClipMask;
using Engine::MaskableGraphic;
using Engine::Transform;

/// Walks up from the parent of `start` to the root, canvases included; the borrowed list goes back on every path.
ClipMask* NearestMask(const Transform& start) {
    const auto masks = Pools::ListPool<ClipMask*>::Get();
    ClipMask* found = nullptr;
    // Begins at the parent, so a mask on the object itself is not found. A disabled mask does not
    // end the search; the next one further up is taken.
    for (const Transform* level = start.parent(); level && !found; level = level->parent()) {
        masks->clear();
        // An object holds at most one clip mask, so this asks for no list of its own.
        if (ClipMask* mask = level->sceneObject().GetComponent<ClipMask>()) masks->push_back(mask);
        for (ClipMask* mask : *masks) {
            if (mask && mask->isActiveAndEnabled()) {
                found = mask;
                break;
            }
        }
    }
    Pools::ListPool<ClipMask*>::Release(masks);
    return found;
}

bool Clippable(const MaskableGraphic* graphic) {
    return graphic && graphic->IsAlive() && graphic->maskable() && graphic->isActiveAndEnabled();
}

}  // namespace

void RectMask2DElement::Describe(Engine::TypeBuilder<RectMask2DElement>& type) {
    type.Method("UpdateClipParent", &RectMask2DElement::UpdateClipParent);
}

ClipMask* RectMask2DElement::GetRectMaskForClippable(const MaskableGraphic& clippable) {
    return NearestMask(clippable.transform());
}

void RectMask2DElement::Awake() { m_Graphic = GetComponent<MaskableGraphic>(); }

void RectMask2DElement::UpdateClipParent() {
    MaskableGraphic* graphic = m_Graphic.Get();
    // A graphic that cannot be clipped now gets no mask, which makes it leave the old one below.
    ClipMask* mask = Clippable(graphic) ? GetRectMaskForClippable(*graphic) : nullptr;
    const bool join = Clippable(graphic) && isActiveAndEnabled();
    if (mask != m_ParentMask.Get()) {
        if (ClipMask* old = m_ParentMask.Get(); old && graphic) old->Remove(*graphic);
        if (mask && join) mask->Add(*graphic);
        // Remembered even if the graphic did not join, so that a later call with the same mask
        // takes the other branch and can add it then.
        m_ParentMask = mask;
    } else if (mask && graphic) {
        // The mask is unchanged here, but the element may have been switched on or off since the
        // last call.
        if (join)
            mask->Add(*graphic);
        else
            mask->Remove(*graphic);
    }
}

void RectMask2DGroup::Describe(Engine::TypeBuilder<RectMask2DGroup>& type) {
    type.Method("UpdateClipParent", &RectMask2DGroup::UpdateClipParent);
}

ClipMask* RectMask2DGroup::GetRectMaskForTransform(const Transform& transform) { return NearestMask(transform); }

ClipMask* RectMask2DGroup::GetRectMaskForClippable(const MaskableGraphic& clippable) {
    return NearestMask(clippable.transform());
}

// Gathered once, with inactive children, so that a graphic shown later is already known.
void RectMask2DGroup::Awake() {
    for (MaskableGraphic* graphic : sceneObject().GetComponentsInChildren<MaskableGraphic>(true))
        m_Graphics.emplace_back(graphic);
}

void RectMask2DGroup::UpdateClipParent() {
    // One lookup from the group's own place serves all its graphics; a mask between the group and
    // a child is not considered.
    ClipMask* mask = GetRectMaskForTransform(transform());
    if (mask != m_ParentMask.Get()) {
        // Every graphic leaves the old mask, also one that is inactive now: the mask would clip it again once it
        // is shown.
        for (const Engine::Ref<MaskableGraphic>& graphic : m_Graphics) {
            // Graphics destroyed since `Awake` are passed over.
            if (!graphic) continue;
            if (ClipMask* old = m_ParentMask.Get()) old->Remove(*graphic);
            if (mask && Clippable(graphic.Get()) && isActiveAndEnabled()) mask->Add(*graphic);
        }
        // Set after the loop, which still needs the old mask for each graphic.
        m_ParentMask = mask;
    } else if (mask) {
        for (const Engine::Ref<MaskableGraphic>& graphic : m_Graphics) {
            if (!graphic) continue;
            if (Clippable(graphic.Get()) && isActiveAndEnabled())
                mask->Add(*graphic);
            else
                mask->Remove(*graphic);
        }
    }
}

void RectMask2DParticalSystem::Describe(Engine::TypeBuilder<RectMask2DParticalSystem>&) {}

ClipMask* RectMask2DParticalSystem::GetRectMaskForClippable(const Transform& transform) {
    return NearestMask(transform);
}

// The bounds are read a single time, so a mask that moves or resizes afterwards leaves the
// materials as they are. Without a mask nothing is written.
void RectMask2DParticalSystem::Start() {
    const ClipMask* mask = GetRectMaskForClippable(transform());
    if (!mask) return;
    const std::array<Engine::Vector3, 4> corners = mask->rectTransform().WorldCorners();
    const auto renderers = Pools::ListPool<Engine::Renderer*>::Get();
    for (Engine::Renderer* renderer : sceneObject().GetComponentsInChildren<Engine::Renderer>(true))
        renderers->push_back(renderer);
    for (Engine::Renderer* renderer : *renderers) {
        // This is the shared material, so other renderers that use it get the same bounds.
        Engine::Material* material = renderer->sharedMaterial();
        if (!material) continue;
        // Corners 0 and 2 lie opposite each other and serve as minimum and maximum, which
        // describes the mask fully only while it is not rotated.
        material->SetFloat("_MinX", corners[0].x);
        material->SetFloat("_MaxX", corners[2].x);
        material->SetFloat("_MinY", corners[0].y);
        material->SetFloat("_MaxY", corners[2].y);
    }
    // A return added between `Get` and this line would have to give the list back as well.
    Pools::ListPool<Engine::Renderer*>::Release(renderers);
}

}  // namespace XFramework::UI
