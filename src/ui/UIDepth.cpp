/*
 * Turns an order relative to a root canvas into sorting orders on the object's own canvas or on
 * the renderers below it. `UpdateDepth` runs at `Start` and may be called again by scripts. It
 * looks for the root when none is passed, adds the two orders, and lets the flags choose what
 * receives the sum. The sum is written as a plain number, so a later change to `order` or to the
 * root shows only after another call.
 */
#include "ui/UIDepth.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/world/SceneObject.h"

namespace XFramework {

void UIDepth::Describe(Engine::TypeBuilder<UIDepth>& type) {
    type.Saved("order", &UIDepth::order)
        .Saved("isUI", &UIDepth::isUI)
        .Saved("interactable", &UIDepth::interactable)
        .Saved("includeSelf", &UIDepth::includeSelf)
        .Saved("isAnima2D", &UIDepth::isAnima2D)
        .Method("UpdateDepth", &UIDepth::UpdateDepth, {nullptr})
        .Method("AddComponentSafe", [](UIDepth& self, const Engine::Type& of) -> Engine::Component& {
            // Scripts pass the type at run time, which the template cannot take, so the lookup is
            // repeated here: a component already present is returned before one is added.
            Engine::SceneObject& object = self.sceneObject();
            Engine::Component* found = object.GetComponent(of);
            return found ? *found : Extension::GameObjectExtension::AddComponentSafe(object, of);
        });
}

Engine::Canvas* UIDepth::FindRoot() const {
    for (const Engine::Transform* level = &transform();; level = level->parent()) {
        Engine::Canvas* canvas = level->GetComponent<Engine::Canvas>();
        if (canvas && level->sceneObject().name().starts_with("UI")) return canvas;
        // At the top the name no longer counts: that level's canvas is returned, or null if it has
        // none, which `UpdateDepth` logs.
        if (!level->parent()) return canvas;
    }
}

void UIDepth::UpdateDepth(Engine::Canvas* root) {
    if (!root) root = FindRoot();
    if (!root) {
        Engine::Log::Error("root canvas not found.");
        return;
    }
    // Held at the ends of the range: an order that a script set near them must not wrap round to the far side.
    const int sorting = Engine::SaturatingAdd(int{order}, root->sortingOrder());
    // This branch does not return: the sprites are sorted in addition to what follows, and
    // whatever `includeSelf` says.
    if (isAnima2D) {
        const auto sprites = sceneObject().GetComponentsInChildren<Engine::SpriteRenderer>();
        for (Engine::SpriteRenderer* sprite : sprites) sprite->sortingOrder = sorting;
        Engine::Log::Error("UIDepth sorted {} sprite renderers", sprites.size());
        Engine::Log::Error("UIDepth root sorting order {}", root->sortingOrder());
    }
    if (isUI) {
        auto& canvas = AddComponentSafe<Engine::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingOrder(sorting);
        if (interactable) AddComponentSafe<Engine::GraphicRaycaster>();
        // With a canvas of its own, the renderers below are left alone.
        return;
    }
    for (Engine::Renderer* renderer : sceneObject().GetComponentsInChildren<Engine::Renderer>()) {
        if (!includeSelf && &renderer->sceneObject() == &sceneObject()) continue;
        renderer->sortingOrder = sorting;
    }
}

}  // namespace XFramework
