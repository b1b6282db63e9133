#include <cmath>

#include "engine/assets/RegisterTypes.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/RegisterTypes.h"
#include "engine/world/Frame.h"
#include "engine/world/SceneObject.h"
#include "support/Bench.h"
#include "ui/RegisterTypes.h"
#include "ui/ScrollView.h"

// What a scrolling frame of a recycling list costs: the same for 100 entries as for 100,000, with a bind only for a
// row that comes into view.
namespace {

using namespace Engine;
using XFramework::UI::ScrollView;

/// Counts binds, which would each reach a script.
class Row : public XFramework::UI::ScrollViewItem {
public:
    static void Describe(TypeBuilder<Row>&) {}
    void UpdateItem(int index) override {
        ++binds;
        ScrollViewItem::UpdateItem(index);
    }
    static inline int64_t binds = 0;
};

/// A 540 by 960 vertical list of rows 80 high that moves a little further down in each frame.
class List {
public:
    explicit List(int entries) {
        root.rectTransform().SetSizeDelta({540, 960});
        SceneObject& template_ = SceneObject::Create("Row", &content.transform());
        template_.AddComponent<Row>();
        view = &root.AddComponent<ScrollView>([&](ScrollView& list) {
            list.content = content.rectTransform();
            list.m_itemBase = template_;
            list.m_dataSource = ScrollView::DataSource::Dynamic;
            list.m_itemSize = {540, 80};
            list.m_itemCache = 2;
            list.m_startCorner = ScrollView::StartCorner::Top;
            list.m_dataCount = entries;
        });
    }
    /// One frame, 23 units further on; both lists cover the same ground, well within the shorter one.
    void Advance() {
        m_scrolled = std::fmod(m_scrolled + 23, 6000);
        content.rectTransform().SetAnchoredPosition({0, m_scrolled});
        view->StopMovement();
        Frame::Step(1.0 / 60);
    }

    SceneObject& root = SceneObject::Create("List");
    SceneObject& content = SceneObject::Create("Content", &root.transform());
    ScrollView* view = nullptr;

private:
    float m_scrolled = 0;
};

void ScrollingFrame(benchmark::State& state) {
    List small(100);
    List large(100'000);
    for (int i = 0; i < 10; ++i) Frame::Step(1.0 / 60);
    const int64_t bindsBefore = Row::binds;
    int64_t frames = 0;
    Bench::Compare(
        state,
        [&] {
            large.Advance();
            ++frames;
        },
        [&] {
            small.Advance();
            ++frames;
        });
    state.counters["items"] = static_cast<double>(large.view->items.size());
    // 23 units a frame on rows of 80 bring in 0.29 rows a frame; going back to the top now and then brings in a screen.
    state.counters["binds_per_frame"] = static_cast<double>(Row::binds - bindsBefore) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(ScrollingFrame)->Iterations(2000);

void Bench::RegisterTypes() {
    Engine::RegisterAssetTypes();
    Engine::RegisterUITypes();
    XFramework::RegisterUiTypes();
    Engine::Register<Row, XFramework::UI::ScrollViewItem>("Bench.Row");
}
