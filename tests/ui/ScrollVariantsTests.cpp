/*
 * Tests four scroll views: one that plays animations, one with pages, one that refreshes when
 * pulled and one that lists groups. The tests move the content directly, by page buttons, by the
 * end of a drag or by a velocity, step frames and check where it rests and what was reported. The
 * listeners of Pager, Refreshing and Groups write into members of those structs, which the tests
 * compare in order.
 */
#include <map>

#include "ScrollListSupport.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Toggle.h"
#include "support/Testing.h"
#include "ui/ScrollFancy.h"
#include "ui/ScrollGroup.h"
#include "ui/ScrollPage.h"
#include "ui/ScrollUpdate.h"

using namespace Engine;
using namespace XFramework::UI;
using StartCorner = ScrollView::StartCorner;

namespace {

TEST(ScrollFancy, PlaysEachItemsAnimationAtItsDistanceFromTheOffsetPoint) {
    Ref<AnimationClip> grow = New<AnimationClip>();
    grow->tracks = {{"", "", "localScale.x", Keys<Value>({{0, 1}, {1, 3}})}};
    Ref<AnimatorController> controller = New<AnimatorController>();
    controller->states = {{"scroll", grow}};
    Testing::ScrollFixture<ScrollFancy, ScrollAnimItem> fixture(
        [&](ScrollFancy& view) {
            view.m_offset = 0.5f;
            view.m_dataCount = 30;
            view.positionFactor = 200;
        },
        {300, 600});
    // The template gets its animator before the first frame, as the items are expected to carry
    // one of their own below.
    fixture.item.AddComponent<Animator>().SetController(controller.Get());
    Testing::StepFrames();
    // Searches by data index, since an item's place in the list needn't match it. The times run
    // from 0 to 1, so -1 marks an index that no item shows.
    auto timeOf = [&](int dataIndex) {
        for (const Ref<ScrollViewItem>& item : fixture.list->items)
            if (item->dataIndex == dataIndex) return item->GetComponent<Animator>()->normalizedTime();
        return -1.0f;
    };
    struct Case {
        float s;
        int dataIndex;
        float time;
    };
    // Data line 0 rests at the view's middle; one line further is +100, a quarter of the animation on.
    for (const Case& c :
         {Case{0, 0, 0.5f}, Case{0, 1, 0.75f}, Case{50, 0, 0.375f}, Case{0, 3, 1}, Case{250, 3, 0.625f}}) {
        fixture.ScrollTo(c.s);
        Testing::StepFrames(1, 0);
        EXPECT_FLOAT_EQ(timeOf(c.dataIndex), c.time) << c.s << " item " << c.dataIndex;
    }
    // With a speed of 0 the animator doesn't play on, so the time stays where the scroll position
    // put it.
    EXPECT_FLOAT_EQ(fixture.list->items[0]->GetComponent<Animator>()->speed, 0);
}

/// A pager of five pages as wide as its view, with an indicator toggle for each and both page buttons.
struct Pager {
    // The toggles exist before the view is built, which is given their parent. The listeners are
    // added before the first frame, so heard may hold earlier reports and is cleared ahead of the
    // steps under test.
    explicit Pager(bool loop) {
        for (int page = 0; page < 5; ++page)
            toggles.push_back(&SceneObject::Create("Dot", &dots.transform()).AddComponent<Toggle>());
        fixture = std::make_unique<Testing::ScrollFixture<ScrollPage>>([&](ScrollPage& view) {
            view.m_startCorner = StartCorner::Left;
            view.m_itemSize = {300, 300};
            view.m_dataCount = 5;
            view.m_snap = true;
            view.m_loop = loop;
            view.m_TogglesContent = dots.rectTransform();
            view.m_pageUpButton = &up;
            view.m_pageDownButton = &down;
        });
        page().m_OnPageChanged.AddListener([this](int index) { heard.push_back("changed " + std::to_string(index)); });
        page().m_OnPageClicked.AddListener([this](int index) { heard.push_back("clicked " + std::to_string(index)); });
        Testing::StepFrames();
    }
    ScrollPage& page() { return *fixture->list; }
    /// The toggles that are on; without a group, the pager switches each on in turn and none off.
    std::vector<int> togglesOn() const {
        std::vector<int> on;
        for (int i = 0; i < 5; ++i)
            if (toggles[i]->isOn()) on.push_back(i);
        return on;
    }

    SceneObject& dots = SceneObject::Create("Dots");
    Button& up = SceneObject::Create("Up").AddComponent<Button>();
    Button& down = SceneObject::Create("Down").AddComponent<Button>();
    std::vector<Toggle*> toggles;
    std::unique_ptr<Testing::ScrollFixture<ScrollPage>> fixture;
    std::vector<std::string> heard;
};

TEST(ScrollPage, PageButtonsAskForAPageBeforeThePagerReportsIt) {
    Pager pager(false);
    pager.page().GotoPage(2);
    Testing::StepFrames(120);
    EXPECT_EQ(pager.page().curPageIndex(), 2);
    pager.heard.clear();

    pager.down.onClick.Invoke();
    // The click is reported within Invoke, before any frame; the change follows once the pager has
    // moved.
    EXPECT_EQ(pager.heard, std::vector<std::string>{"clicked 3"});
    Testing::StepFrames(120);
    EXPECT_EQ(pager.heard, (std::vector<std::string>{"clicked 3", "changed 3"}));
    // Page 3 of pages 300 wide rests at 3 * 300 = 900.
    EXPECT_FLOAT_EQ(pager.fixture->scrolled(), 900);
    // Toggle 1 is on because the way from page 0 to page 2 led through page 1. Toggle 0 is off, as
    // starting on page 0 switches nothing on.
    EXPECT_EQ(pager.togglesOn(), (std::vector<int>{1, 2, 3}));

    pager.heard.clear();
    // Without a loop, pages outside 0 to 4 are ignored: the target stays 3 and nothing is
    // reported.
    pager.page().GotoPage(-1);
    pager.page().GotoPage(5);
    Testing::StepFrames(30);
    EXPECT_EQ(pager.page().m_targetIndex, 3);
    EXPECT_TRUE(pager.heard.empty());
}

TEST(ScrollPage, ALoopingPagerTurnsFromItsLastPageOnToTheFirst) {
    Pager pager(true);
    pager.page().GotoPage(-1);
    // With a loop the index wraps, so -1 of five pages is page 4.
    EXPECT_EQ(pager.page().m_targetIndex, 4);
    Testing::StepFrames(120);
    EXPECT_EQ(pager.page().curPageIndex(), 4);
    // The short way from page 0 to page 4 is one page back.
    EXPECT_FLOAT_EQ(pager.fixture->scrolled(), -300);
    pager.heard.clear();

    // The scroll distance goes from -300 to -600, back to -300 and on to 0. The last click reports
    // 5, the index before wrapping, while the change reports page 0.
    pager.up.onClick.Invoke();
    Testing::StepFrames(120);
    pager.down.onClick.Invoke();
    Testing::StepFrames(120);
    pager.down.onClick.Invoke();
    Testing::StepFrames(120);
    EXPECT_EQ(pager.heard,
              (std::vector<std::string>{"clicked 3", "changed 3", "clicked 4", "changed 4", "clicked 5", "changed 0"}));
    EXPECT_FLOAT_EQ(pager.fixture->scrolled(), 0);
    // Toggle 0 is on this time because the pager came to page 0 from another page; pages 1 and 2
    // were never passed.
    EXPECT_EQ(pager.togglesOn(), (std::vector<int>{0, 3, 4}));
}

/// A refreshing list of 20 lines of 100 in a 300 view, with a front panel of 120 and a back panel of 80.
struct Refreshing {
    Refreshing() {
        // These heights set where a pulled list stops: 120 before its start or 80 past its end.
        front.rectTransform().SetSizeDelta({300, 120});
        back.rectTransform().SetSizeDelta({300, 80});
        // Before the list starts, which places the panels.
        list().m_frontRect = front.rectTransform();
        list().m_backRect = back.rectTransform();
        fixture.list->m_onUpdate.AddListener([this](int end) { asked.push_back(end); });
        Testing::StepFrames();
    }
    ScrollUpdate& list() { return *fixture.list; }
    // Acts out the end of a drag at scroll distance s: the content is put there at rest, and
    // OnEndDrag then judges how far the pull went.
    void Release(float s) {
        fixture.ScrollTo(s);
        Ref<PointerEvent> pointer = New<PointerEvent>();
        list().OnEndDrag(*pointer);
    }

    Testing::ScrollFixture<ScrollUpdate> fixture{[](ScrollUpdate& view) {
        view.m_dataCount = 20;
        view.m_frontUpdate = view.m_backUpdate = true;
    }};
    SceneObject& front = SceneObject::Create("Front", &fixture.content.transform());
    SceneObject& back = SceneObject::Create("Back", &fixture.content.transform());
    std::vector<int> asked;
};

TEST(ScrollUpdate, APullPastAPanelFreezesTheListWithThePanelShowingUntilLuaAnswers) {
    Refreshing refreshing;
    // The front panel sits its own height above the start of the content, the back panel at the
    // end of 20 lines of 100.
    EXPECT_FLOAT_EQ(refreshing.front.rectTransform().anchoredPosition().y, 120);
    EXPECT_FLOAT_EQ(refreshing.back.rectTransform().anchoredPosition().y, -2000);

    // Not far enough: the list springs back and asks for nothing.
    refreshing.Release(-100);
    Testing::StepFrames(60);
    EXPECT_TRUE(refreshing.asked.empty());
    EXPECT_NEAR(refreshing.fixture.scrolled(), 0, 0.1);

    // 150 is past the front panel's 120, so the release arms the update. By the end of the frames
    // the list has asked once, with 0 for the front, and is disabled at -120, where the panel
    // shows in full.
    refreshing.Release(-150);
    EXPECT_TRUE(refreshing.list().triggerUpdate);
    Testing::StepFrames(60);
    EXPECT_EQ(refreshing.asked, std::vector<int>{0});
    EXPECT_FALSE(refreshing.list().enabled());
    EXPECT_FLOAT_EQ(refreshing.fixture.scrolled(), -120);
    EXPECT_EQ(Application::targetFrameRate, ScrollView::mainFPS);

    // Cleared by hand, so that finding it true afterwards proves that UpdateCallback set it.
    refreshing.list().m_backUpdate = false;
    // The second argument becomes the number of lines: 30 of them move the back panel to -3000.
    refreshing.list().UpdateCallback(0, 30);
    EXPECT_TRUE(refreshing.list().enabled());
    EXPECT_TRUE(refreshing.list().m_backUpdate);
    Testing::StepFrames(60);
    EXPECT_NEAR(refreshing.fixture.scrolled(), 0, 0.1);
    EXPECT_FLOAT_EQ(refreshing.back.rectTransform().anchoredPosition().y, -3000);

    // 30 lines of 100 in a view of 300 scroll as far as 2700. A release at 2900 is 200 past that,
    // more than the back panel's 80, so the list stops at 2700 + 80 = 2780 and asks with 1 for the
    // back.
    refreshing.Release(2900);
    Testing::StepFrames(60);
    EXPECT_EQ(refreshing.asked, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(refreshing.fixture.scrolled(), 2780);
    // This answer switches the back update off, and giving it doesn't make the list ask again.
    refreshing.list().UpdateCallback(1, 2);
    EXPECT_FALSE(refreshing.list().m_backUpdate);
    EXPECT_EQ(refreshing.asked.size(), 2u);
}

/// A 500 high group list over a content that holds the template "Prefab".
struct Groups {
    Groups() {
        root.rectTransform().SetSizeDelta({100, 500});
        content.rectTransform().SetAnchorMin({0, 1});
        content.rectTransform().SetAnchorMax({1, 1});
        content.rectTransform().SetPivot({0.5f, 1});
        // Slots must be spawned in order from 0, so each slot number equals the count of copies so
        // far.
        list.onSpawnGroup = [this](int slot, SceneObject* copy) {
            EXPECT_EQ(slot, static_cast<int>(spawned.size()));
            spawned.push_back(copy);
        };
        // Fails when a slot is bound to the group it already shows, and counts the bindings so
        // that a test can limit them.
        list.onUpdateGroup = [this](int slot, int group) {
            EXPECT_NE(showing[slot], group) << "slot " << slot << " bound again to " << group;
            showing[slot] = group;
            ++updates;
        };
        // No group has the number -1, so a released slot may take its old group again without
        // failing the check above.
        list.onReleaseGroup = [this](int slot) { showing[slot] = -1; };
    }
    // Gives one entry for each slot: the copy's name, which is its group's number, or "-" for an
    // inactive copy.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (SceneObject* copy : spawned) found.push_back(copy->activeSelf() ? copy->name() : "-");
        return found;
    }

    SceneObject& root = SceneObject::Create("Groups");
    SceneObject& content = SceneObject::Create("Content", &root.transform());
    SceneObject& prefab = SceneObject::Create("Prefab", &content.transform());
    // Members are initialised in this order, so the content and its "Prefab" exist when the list
    // is added.
    ScrollGroup& list = root.AddComponent<ScrollGroup>([this](ScrollGroup& view) {
        view.content = content.rectTransform();
        view.horizontal = false;
    });
    std::vector<SceneObject*> spawned;
    std::map<int, int> showing;
    int updates = 0;
};

TEST(ScrollGroup, KeepsAFixedPoolBoundAsTheListMovesWithoutRebindingCopiesOnScreen) {
    Groups groups;
    // The template is hidden as soon as the list is added, before any group is cached.
    EXPECT_FALSE(groups.prefab.activeSelf());
    groups.prefab.rectTransform().SetSizeDelta({280, 10});
    groups.list.CacheGroups(100);
    // The pool covers the view and two groups more: 500 / 100 + 2 = 7.
    ASSERT_EQ(groups.spawned.size(), 7u);
    groups.list.SetGroupHeights(std::vector<float>(10, 100));
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    // Six groups of 100 lie above group 6.
    EXPECT_FLOAT_EQ(groups.spawned[6]->rectTransform().anchoredPosition().y, -600);
    // A copy is as wide as the template and as high as its group.
    EXPECT_EQ(groups.spawned[6]->rectTransform().sizeDelta(), Engine::Vector2(280, 100));

    groups.list.velocity = {0, 600};
    for (int frame = 0; frame < 120; ++frame) Testing::StepFrames();
    const float scrolled = groups.content.rectTransform().anchoredPosition().y;
    ASSERT_GT(scrolled, 200);
    // At a scroll of 250 the top group is 2, and groups 2 to 7 are checked. A group's slot is its
    // number modulo 7, so group 7 takes over slot 0, which group 0 has left.
    const int top = static_cast<int>(scrolled / 100);
    // Every group that shows is drawn by the copy of its slot.
    for (int group = top; group < std::min(10, top + 6); ++group)
        EXPECT_EQ(groups.names()[group % 7], std::to_string(group)) << scrolled;
    // Seven first bindings, and at most one each for groups 7, 8 and 9. A higher count would mean
    // that copies were bound again without need.
    EXPECT_LE(groups.updates, 7 + 3);
}

TEST(ScrollGroup, ReportsASetUpThatCannotWork) {
    Groups groups;
    // These two calls each log an error: heights given before any copy is cached, and a group
    // height of 0.
    groups.list.SetGroupHeights({100, 100});
    groups.list.CacheGroups(0);
    EXPECT_EQ(Testing::TakeErrors().size(), 2u);
    groups.list.CacheGroups(250);
    ASSERT_EQ(groups.spawned.size(), 4u);
    // Ten groups of 50 would all fit into the view of 500, but the pool made for 250 has 500 / 250
    // + 2 = 4 copies. Groups 0 to 3 are shown and the shortage is logged once.
    groups.list.SetGroupHeights(std::vector<float>(10, 50));
    EXPECT_EQ(groups.names(), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(Testing::TakeErrors().size(), 1u);
}

}  // namespace
