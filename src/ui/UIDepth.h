#pragma once

#include "engine/ui/Canvas.h"
#include "util/GameObjectExtension.h"

namespace XFramework {

/// Sorts its object's renderers, or its own canvas, at `order` above the UI root canvas that it lies under.
class UIDepth : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIDepth>& type);

    /// Without a root, the nearest canvas above whose object's name starts with "UI", else the topmost one's.
    void UpdateDepth(Engine::Canvas* root = nullptr);

    /// The component of type T on its object, added when missing.
    template <std::derived_from<Engine::Component> T>
    T& AddComponentSafe() {
        return Extension::GameObjectExtension::GetComponentSafe<T>(sceneObject());
    }

    int32_t order = 1;
    /// Sorts a canvas of its own instead of renderers.
    bool isUI = false;
    /// That canvas then takes the pointer too.
    bool interactable = false;
    /// Whether its own object's renderers are sorted.
    bool includeSelf = true;
    /// Also sorts the sprite renderers below it.
    bool isAnima2D = false;

protected:
    void Start() override { UpdateDepth(); }

private:
    Engine::Canvas* FindRoot() const;
};

}  // namespace XFramework
