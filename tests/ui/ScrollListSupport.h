/*
 * Gives the scroll list tests a ready scene and an item that counts its calls. ScrollFixture
 * builds a root, a content and an item template, then adds the view with defaults that the test's
 * own setUp may replace. Its scroll helpers hide the sign of the content's position, so tests can
 * speak of one scroll distance whatever the start corner.
 */
#pragma once

#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"
#include "ui/ScrollView.h"

namespace Testing {

/// An item that counts what the view asks of it.
class CountingItem : public XFramework::UI::ScrollViewItem {
public:
    static void Describe(Engine::TypeBuilder<CountingItem>& type) {
        type.Field("binds", &CountingItem::binds).StaticField("allBinds", &CountingItem::allBinds);
    }
    static void Register() { Engine::Register<CountingItem, XFramework::UI::ScrollViewItem>("Testing.CountingItem"); }

    void UpdateItem(int index) override {
        ++binds;
        ++allBinds;
        ScrollViewItem::UpdateItem(index);
    }
    // Doesn't call the base class, so a selection is counted and nothing more.
    void Select() override { ++selects; }

    // Shared by all items and not reset here, so a test must set it or compare with an earlier
    // value.
    static inline int allBinds = 0;
    int binds = 0;
    int selects = 0;
};

/// A 300 by 300 view over a content, with an item template of 100 by 100 that carries `Item`.
template <class View, class Item = CountingItem>
struct ScrollFixture {
    using StartCorner = XFramework::UI::ScrollView::StartCorner;

    template <class SetUp>
    explicit ScrollFixture(SetUp setUp, Engine::Vector2 viewSize = {300, 300}) {
        root.rectTransform().SetSizeDelta(viewSize);
        item.AddComponent<Item>();
        item.rectTransform().SetSizeDelta({100, 100});
        // setUp runs last, so whatever it assigns wins over the defaults above it.
        list = &root.AddComponent<View>([&](View& view) {
            view.content = content.rectTransform();
            view.m_itemBase = item;
            view.m_dataSource = XFramework::UI::ScrollView::DataSource::Dynamic;
            view.m_itemSize = {100, 100};
            view.m_startCorner = StartCorner::Top;
            setUp(view);
        });
    }

    // An index into a Vector2: 1 for y, 0 for x.
    int axis() const { return list->axis() == XFramework::UI::ScrollView::Direction::Vertical ? 1 : 0; }
    bool readsBackwards() const {
        return list->m_startCorner == StartCorner::Left || list->m_startCorner == StartCorner::Bottom;
    }
    /// Puts the content at scroll distance `s`, at rest.
    void ScrollTo(float s) {
        // Only the scroll axis changes. With the Left corner a distance of 300 becomes an x of
        // -300.
        Engine::Vector2 position = content.rectTransform().anchoredPosition();
        position[axis()] = readsBackwards() ? -s : s;
        content.rectTransform().SetAnchoredPosition(position);
        list->StopMovement();
    }
    float scrolled() const {
        const float position = content.rectTransform().anchoredPosition()[axis()];
        return readsBackwards() ? -position : position;
    }

    // Members are initialised in this order, and the content and the item each need the one before
    // as their parent.
    Engine::SceneObject& root = Engine::SceneObject::Create("List");
    Engine::SceneObject& content = Engine::SceneObject::Create("Content", &root.transform());
    Engine::SceneObject& item = Engine::SceneObject::Create("Item", &content.transform());
    View* list = nullptr;
};

}  // namespace Testing
