#include <cmath>
#include <map>
#include <random>
#include <set>

#include "ScrollListSupport.h"
#include "engine/base/Application.h"
#include "engine/ui/PointerEvent.h"
#include "support/Testing.h"

using namespace Engine;
using XFramework::UI::ScrollView;
using StartCorner = ScrollView::StartCorner;
using Fixture = Testing::ScrollFixture<ScrollView>;
using Testing::CountingItem;

namespace {

std::vector<CountingItem*> Items(const ScrollView& list) {
    std::vector<CountingItem*> found;
    for (const Ref<XFramework::UI::ScrollViewItem>& item : list.items) found.push_back(item.As<CountingItem>());
    return found;
}

// The remainder of a negative number is negative in C++, so size is added and the remainder taken
// again: index -1 of 40 gives -1 + 40 = 39. size must not be 0.
int Circular(int index, int size) { return ((index % size) + size) % size; }

/// Checks that every place of the view that shows an entry holds the one active item with the right data index.
void ExpectShowsRightEntries(Fixture& fixture, const std::string& trace) {
    ScrollView& list = *fixture.list;
    const int axis = fixture.axis();
    const int across = list.m_itemLine;
    // Rounds up so that a partly filled last line counts: 7 entries at 3 across make (7 + 2) / 3 =
    // 3 lines.
    const int lines = (list.m_dataCount + across - 1) / across;
    // From the right or the top, lines run towards negative coordinates; turning the sign lets
    // line numbers grow away from the start corner in all four cases.
    const bool negative = list.m_startCorner == StartCorner::Right || list.m_startCorner == StartCorner::Top;
    std::map<std::pair<int, int>, int> shown;
    for (CountingItem* item : Items(list)) {
        if (!item->activeSelf()) continue;
        const Vector2 at = item->rectTransform().anchoredPosition();
        const int line = static_cast<int>(std::lround((negative ? -at[axis] : at[axis]) / 100));
        const float crossAt = at[1 - axis] * (axis == 1 ? 1.0f : -1.0f);
        // Columns lie centred on the cross axis. With 3 across they stand at -100, 0 and 100, and
        // adding (3 - 1) / 2 gives columns 0, 1 and 2.
        const int column = static_cast<int>(std::lround(crossAt / 100 + (across - 1) / 2.0f));
        const int dataLine = list.m_loop ? Circular(line, lines) : line;
        EXPECT_EQ(item->dataIndex, dataLine * across + column) << trace << " line " << line << " column " << column;
        // The key holds the line before wrapping: in a loop one entry may stand at two lines, but
        // two active items at one place are an error.
        EXPECT_TRUE(shown.emplace(std::pair(line, column), item->dataIndex).second) << trace << " twice: " << line;
    }
    const float s = fixture.scrolled();
    // Walks the lines that touch the view. At s = 250 these are 2 to 5, one more than the three
    // that fit when s is a multiple of 100.
    for (int line = static_cast<int>(std::floor(s / 100)); line * 100 < s + 300; ++line) {
        if (!list.m_loop && (line < 0 || line >= lines)) continue;
        for (int column = 0; column < across; ++column) {
            const int dataLine = list.m_loop ? Circular(line, lines) : line;
            if (dataLine * across + column >= list.m_dataCount) continue;
            EXPECT_TRUE(shown.contains({line, column})) << trace << " nothing at line " << line << " s " << s;
        }
    }
}

TEST(ScrollView, KeepsEveryVisiblePlaceBoundThroughRandomMovesWithAFixedSetOfItems) {
    std::mt19937 random(7);
    for (StartCorner corner : {StartCorner::Left, StartCorner::Right, StartCorner::Top, StartCorner::Bottom}) {
        for (bool loop : {false, true}) {
            for (int across : {1, 3}) {
                for (int cache : {1, 3}) {
                    Fixture fixture([&](ScrollView& view) {
                        view.m_startCorner = corner;
                        view.m_loop = loop;
                        view.m_itemLine = across;
                        view.m_itemCache = cache;
                        view.m_dataCount = 40 * across;
                    });
                    Testing::StepFrames();
                    const size_t made = fixture.list->items.size();
                    // Three lines fill the view and the cache adds its own: cache 1 at 3 across
                    // makes (3 + 1) * 3 = 12 items, enough for the 4 lines that can be partly in
                    // view.
                    ASSERT_EQ(made, static_cast<size_t>((3 + cache) * across));
                    for (int move = 0; move < 60; ++move) {
                        const std::string trace = fmt::format("corner {} loop {} across {} cache {} move {}",
                                                              static_cast<int>(corner), loop, across, cache, move);
                        switch (random() % 4) {
                            case 0: fixture.ScrollTo(std::uniform_real_distribution<float>(-150, 4200)(random)); break;
                            case 1:
                                fixture.ScrollTo(fixture.scrolled() +
                                                 std::uniform_real_distribution<float>(-130, 130)(random));
                                break;
                            case 2: {
                                Vector2 fling;
                                fling[fixture.axis()] = std::uniform_real_distribution<float>(-3000, 3000)(random);
                                fixture.list->velocity = fling;
                                break;
                            }
                            // Gives 8 to 47 whole lines. Even 8 is more than the 6 lines of items
                            // made with cache 3, so a loop need not show an entry twice.
                            case 3: fixture.list->SetDataCount(across * (8 + static_cast<int>(random() % 40))); break;
                        }
                        for (int frame = 0; frame < 3; ++frame) {
                            // Taken after the move, so that binds made inside SetDataCount itself
                            // do not count towards the frame.
                            std::vector<int> before;
                            for (CountingItem* item : Items(*fixture.list)) before.push_back(item->dataIndex);
                            std::vector<int> binds;
                            for (CountingItem* item : Items(*fixture.list)) binds.push_back(item->binds);
                            Testing::StepFrames();
                            const std::vector<CountingItem*> items = Items(*fixture.list);
                            for (size_t i = 0; i < items.size(); ++i) {
                                const int calls = items[i]->binds - binds[i];
                                // A frame binds an item at most once, and then to a new entry. The
                                // comparison goes by slot, so items must also keep their order in
                                // the list.
                                EXPECT_LE(calls, 1) << trace << " item " << i;
                                if (calls == 1) {
                                    EXPECT_NE(items[i]->dataIndex, before[i]) << trace << " item " << i;
                                }
                            }
                            ExpectShowsRightEntries(fixture, trace);
                        }
                        ASSERT_EQ(fixture.list->items.size(), made) << trace;
                    }
                    Destroy(fixture.root);
                    Testing::StepFrames();
                }
            }
        }
    }
}

TEST(ScrollView, CountsItsLinesFromTheScrollDistance) {
    Fixture fixture([](ScrollView& view) { view.m_dataCount = 50; });
    Testing::StepFrames();
    struct Case {
        float s;
        int index, rounded;
    };
    // The index rounds down, also below zero: -20 is line -1, where cutting off the fraction would
    // give 0. The rounded index sends a half to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    for (const Case& c : {Case{250, 2, 2}, Case{350, 3, 4}, Case{-20, -1, 0}}) {
        fixture.ScrollTo(c.s);
        Testing::StepFrames(1, 0);
        EXPECT_EQ(fixture.list->curIndex(), c.index) << c.s;
        EXPECT_EQ(fixture.list->curRoundIndex(), c.rounded) << c.s;
    }
}

TEST(ScrollView, AnItemSizeThatIsNoNumberOrAPlaceBeyondEveryLineLeavesTheListAsItIs) {
    Fixture fixture([](ScrollView& view) { view.m_dataCount = 50; });
    Testing::StepFrames();
    fixture.ScrollTo(250);
    Testing::StepFrames();
    const std::vector<CountingItem*> before = Items(*fixture.list);
    const auto bound = [&] {
        std::vector<int> indices;
        for (CountingItem* item : Items(*fixture.list)) indices.push_back(item->dataIndex);
        return indices;
    };
    const std::vector<int> shown = bound();
    // 1e30 / 100 is far outside the range of int, where converting a float is undefined; the list
    // has to keep its bindings instead.
    for (const float far : {1e30f, -1e30f}) {
        fixture.ScrollTo(far);
        Testing::StepFrames();
        EXPECT_EQ(bound(), shown) << far;
    }
    // Back at a place that has entries, so that the item size is the one thing out of order. NaN
    // is neither above nor below 0, so a check for size <= 0 lets it through.
    fixture.ScrollTo(250);
    fixture.list->m_itemSize = {std::nanf(""), std::nanf("")};
    Testing::StepFrames();
    EXPECT_EQ(bound(), shown);
    EXPECT_EQ(fixture.content.rectTransform().sizeDelta().y, 5000) << "the content keeps its length";
    fixture.list->m_itemSize = {100, 100};
    fixture.ScrollTo(1000);
    Testing::StepFrames();
    EXPECT_EQ(Items(*fixture.list), before) << "the same items, bound afresh";
    EXPECT_EQ(fixture.list->curIndex(), 10);
}

TEST(ScrollView, BuildsItemsOnceThereIsDataAndHidesThemWhenTheCountDropsToZero) {
    Fixture fixture([](ScrollView& view) { view.m_dataCount = 0; });
    Testing::StepFrames(2);
    EXPECT_TRUE(fixture.list->items.empty());
    EXPECT_FALSE(fixture.item.activeSelf());

    fixture.list->SetDataCount(7);
    // The count stays 7 while the line width changes, which checks that an equal count does not
    // hold the list at its former width.
    fixture.list->m_itemLine = 3;
    fixture.list->SetDataCount(7);
    Testing::StepFrames();
    const std::vector<CountingItem*> items = Items(*fixture.list);
    ASSERT_EQ(items.size(), 12u);
    std::vector<bool> lastLine;
    for (int j = 6; j < 9; ++j) lastLine.push_back(items[j]->activeSelf());
    EXPECT_EQ(lastLine, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(items[6]->dataIndex, 6);
    const float length = fixture.content.rectTransform().sizeDelta().y;
    EXPECT_FLOAT_EQ(length, 300);

    fixture.list->SetDataCount(0);
    Testing::StepFrames();
    for (CountingItem* item : items) EXPECT_FALSE(item->activeSelf());
    EXPECT_FLOAT_EQ(fixture.content.rectTransform().sizeDelta().y, length);
    EXPECT_EQ(fixture.list->items.size(), 12u);
}

TEST(ScrollView, ALoopingListSnapsTheShortWayRoundAndPastItsLastLine) {
    Fixture fixture([](ScrollView& view) {
        view.m_loop = true;
        view.m_snap = true;
        view.m_dataCount = 10;
    });
    std::vector<int> selected;
    // The event carries the line within the data, not the place scrolled to: the snap to 1400
    // reports 4, not 14.
    fixture.list->m_onItemSelected.AddListener([&](int line) { selected.push_back(line); });
    Testing::StepFrames();
    fixture.ScrollTo(900);
    Testing::StepFrames(10);
    ASSERT_EQ(fixture.list->curDataIndex(), 9);

    // Back by 5 and on by 5 tie; the list goes on.
    fixture.list->m_snapIndex = 4;
    Testing::StepFrames(120);
    EXPECT_FLOAT_EQ(fixture.scrolled(), 1400);

    fixture.ScrollTo(900);
    Testing::StepFrames(10);
    fixture.list->m_snapIndex = 0;
    Testing::StepFrames(120);
    EXPECT_FLOAT_EQ(fixture.scrolled(), 1000);
    EXPECT_EQ(fixture.list->curDataIndex(), 0);
    EXPECT_EQ(selected, (std::vector<int>{4, 0}));
}

TEST(ScrollView, AListWithoutLoopSnapsWithinItsEnds) {
    struct Case {
        float from;
        int asked;
        float landing;
    };
    // 20 lines of 100 in a 300 view: the content travels 1700, and a snap stops 2 short of that.
    for (const Case& c : {Case{300, 19, 1698}, Case{-80, -1, 0}, Case{2050, -1, 1698}, Case{260, -1, 300}}) {
        Fixture fixture([](ScrollView& view) {
            view.m_snap = true;
            view.m_dataCount = 20;
        });
        Testing::StepFrames();
        // Unrestricted keeps the scroll rect from pulling the content back by itself, so the
        // return from -80 and 2050 is the snap's work.
        fixture.list->movementType = ScrollRect::MovementType::Unrestricted;
        fixture.ScrollTo(c.from);
        fixture.list->m_snapIndex = c.asked;
        Testing::StepFrames(120);
        EXPECT_NEAR(fixture.scrolled(), c.landing, 0.01) << c.from << " asked " << c.asked;
        Destroy(fixture.root);
    }
}

TEST(ScrollView, ALocationSnapsEvenWithoutSnappingAndSelectsItsItem) {
    Fixture fixture([](ScrollView& view) {
        view.m_dataCount = 30;
        view.m_itemLine = 2;
    });
    std::vector<int> selected;
    fixture.list->m_onItemSelected.AddListener([&](int line) { selected.push_back(line); });
    Testing::StepFrames();
    fixture.list->SetLocation(9);
    EXPECT_EQ(fixture.list->m_snapIndex, 4);
    Testing::StepFrames(120);
    EXPECT_FLOAT_EQ(fixture.scrolled(), 400);
    EXPECT_EQ(selected, std::vector<int>{4});
    EXPECT_EQ(fixture.list->location(), -1);
    for (CountingItem* item : Items(*fixture.list)) EXPECT_EQ(item->selects, item->dataIndex == 9 ? 1 : 0);

    // Without data there is nowhere to go, so the request is dropped rather than kept for later
    // entries.
    fixture.list->SetDataCount(0);
    fixture.list->SetLocation(3);
    EXPECT_EQ(fixture.list->location(), -1);
    EXPECT_EQ(fixture.list->m_snapIndex, -1);
}

TEST(ScrollView, AShortDragFlicksOneLineAndALongOneSnapsToTheNearest) {
    for (const auto& [frames, landing] : {std::pair(12, 100.0f), std::pair(24, 0.0f)}) {
        Fixture fixture([](ScrollView& view) {
            view.m_snap = true;
            view.m_dataCount = 20;
        });
        Testing::StepFrames();
        Ref<PointerEvent> pointer = New<PointerEvent>();
        pointer->position = {150, 150};
        fixture.list->OnBeginDrag(*pointer);
        pointer->position = {150, 190};
        fixture.list->OnDrag(*pointer);
        Testing::StepFrames(frames);
        fixture.list->OnEndDrag(*pointer);
        Testing::StepFrames(120);
        EXPECT_NEAR(fixture.scrolled(), landing, 0.01) << frames;
        Destroy(fixture.root);
    }
}

TEST(ScrollView, SetsTheFrameRateByItsSpeedAndLowersItWhenDisabled) {
    struct Case {
        Vector2 velocity;
        int rate;
    };
    Application::targetFrameRate = 45;
    // Each case starts from the rate that the one before left, so their order matters: velocity 0
    // keeps the 45 set above, and 1e-6 follows a 60 and expects 60. Otherwise size counts and sign
    // does not: 1.5 gives 20, -2.5 gives 60.
    for (const Case& c : {Case{{0, 0}, 45}, Case{{0, 1.5f}, 20}, Case{{0, -2.5f}, 60}, Case{{1e-6f, 0}, 60},
                          Case{{2.5f, 0.5f}, 60}, Case{{-1, 1}, 20}}) {
        ScrollView::ScrollCheckFPS(c.velocity);
        EXPECT_EQ(Application::targetFrameRate, c.rate) << c.velocity.x << ", " << c.velocity.y;
    }
    Fixture fixture([](ScrollView& view) { view.m_dataCount = 20; });
    Testing::StepFrames();
    fixture.list->velocity = {0, 900};
    Testing::StepFrames();
    EXPECT_EQ(Application::targetFrameRate, 60);
    // 15 is none of the rates above, so finding it right after the list is disabled shows that it
    // came from mainFPS.
    ScrollView::mainFPS = 15;
    fixture.list->SetEnabled(false);
    EXPECT_EQ(Application::targetFrameRate, 15);
}

TEST(ScrollView, ABadlySetUpListLogsOneErrorAndShowsNothing) {
    struct Case {
        const char* name;
        void (*setUp)(ScrollView&);
        // Part of the one expected message, or null where the list has to stay silent, as with 0
        // items in a line.
        const char* error;
    };
    const Case cases[] = {
        {"no template", [](ScrollView& view) { view.m_itemBase = nullptr; }, "no item template"},
        {"too few children", [](ScrollView& view) { view.m_dataSource = ScrollView::DataSource::Child; },
         "has 1 children and needs 4"},
        {"no item component", [](ScrollView& view) { view.m_itemBase = SceneObject::Create("Plain"); },
         "\"Plain\" has no"},
        {"no line", [](ScrollView& view) { view.m_itemLine = 0; }, nullptr},
    };
    for (const Case& c : cases) {
        Fixture fixture([&](ScrollView& view) {
            view.m_dataCount = 20;
            c.setUp(view);
        });
        Testing::StepFrames(3);
        // A new count and more frames give the list further chances to log, yet the total must
        // stay at one.
        fixture.list->SetDataCount(5);
        Testing::StepFrames(2);
        const std::vector<std::string> errors = Testing::TakeErrors();
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_THAT(errors[0], testing::HasSubstr(c.error)) << c.name;
        } else {
            EXPECT_TRUE(errors.empty()) << c.name;
        }
        Destroy(fixture.root);
        Testing::StepFrames();
    }
}

}  // namespace
