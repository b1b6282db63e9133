#pragma once

#include "engine/assets/Sprite.h"
#include "engine/render/Sheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "support/Testing.h"

namespace Testing {

/// An overlay canvas on a 540 x 960 screen, one unit to a pixel.
class UiTest : public testing::Test {
public:
    /// A 100 x 100 picture, of which the sprite is the whole, with borders of 10, 20, 30 and 40 pixels.
    static Engine::Ref<Engine::Sprite> BorderedSprite() {
        auto sprite = Engine::New<Engine::Sprite>(Engine::New<Engine::Texture>(100, 100));
        sprite->border = {10, 20, 30, 40};
        return sprite;
    }

protected:
    UiTest() : canvasObject(Engine::SceneObject::Create("Canvas")) {
        canvas = &canvasObject.AddComponent<Engine::Canvas>();
        canvasObject.AddComponent<Engine::GraphicRaycaster>();
    }

    /// A child of `parent` (the canvas by default) with a rectangle of that size around its position.
    template <class T>
    static T& Add(const std::string& name, Engine::Rect rect, Engine::Transform* parent) {
        Engine::SceneObject& object = Engine::SceneObject::Create(name, parent);
        Engine::RectTransform& place = object.transform().rectTransform();
        place.SetPivot({0, 0});
        place.SetSizeDelta(rect.size());
        place.SetAnchoredPosition(rect.min());
        return object.AddComponent<T>();
    }
    template <class T>
    T& Add(const std::string& name, Engine::Rect rect) {
        return Add<T>(name, rect, &canvasObject.transform());
    }

    /// The draw list of the root canvas.
    static const Engine::Sheet& Drawn() {
        EXPECT_EQ(Engine::Sheet::shown().size(), 1u);
        return *Engine::Sheet::shown().front();
    }

    Engine::SceneObject& canvasObject;
    Engine::Canvas* canvas;
};

}  // namespace Testing
