#pragma once

#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/base/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Sheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicMesh.h"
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

/// The pointer of the immediate-mode GUI, at pixels from the top left of the screen. Each action steps a frame.
struct GuiPointer {
    static void Post(Engine::PointerAction::Kind kind, Engine::Vector2 at) {
        Engine::Input::Post({kind, {at.x, static_cast<float>(Engine::Screen::height()) - at.y}});
        StepFrames();
    }
    static void Click(Engine::Vector2 at) {
        Post(Engine::PointerAction::Kind::Down, at);
        Post(Engine::PointerAction::Kind::Up, at);
    }
    static void Drag(Engine::Vector2 from, Engine::Vector2 to) {
        Post(Engine::PointerAction::Kind::Down, from);
        Post(Engine::PointerAction::Kind::Move, to);
        Post(Engine::PointerAction::Kind::Up, to);
    }
};

/// The rectangles of a mesh of quads, by position or by texture coordinates.
inline std::vector<Engine::Rect> Rects(const Engine::GraphicMesh& mesh, bool uv) {
    std::vector<Engine::Rect> rects;
    for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
        const Engine::GraphicVertex& from = mesh.vertices[i];
        const Engine::GraphicVertex& to = mesh.vertices[i + 2];
        rects.push_back(uv ? Engine::Rect::Between(from.uv, to.uv)
                           : Engine::Rect::Between(Engine::Vector2(from.position), Engine::Vector2(to.position)));
    }
    return rects;
}

}  // namespace Testing
