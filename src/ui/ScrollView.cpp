/*
 * Shows a long list with a fixed set of items that are moved and bound again as the content
 * scrolls. LateUpdate drives it: it sizes the content, builds the items once, turns the content's
 * position into line indices, binds and places the items, then snaps to a line if asked. Positions
 * are handled as a distance that grows as the list is read on, whatever the start corner;
 * ScrollDistance and AnchoredFor convert between it and the content's coordinates. Requests such
 * as SetLocation and SnapIndex only store a line, which Snap approaches over later frames.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/ScreenPoints.h"
#include "engine/world/Instantiate.h"

namespace XFramework::UI {
namespace {

using Engine::Vector2;

bool ReadsBackwards(ScrollView::StartCorner corner) {
    // Content that is read forward moves towards the start corner's opposite side; for these two that is negative.
    return corner == ScrollView::StartCorner::Left || corner == ScrollView::StartCorner::Bottom;
}

}  // namespace

void ScrollViewItem::Describe(Engine::TypeBuilder<ScrollViewItem>& type) {
    type.Field("itemIndex", &ScrollViewItem::itemIndex)
        .Field("dataIndex", &ScrollViewItem::dataIndex)
        .Field("context", &ScrollViewItem::context)
        .Property("activeSelf", &ScrollViewItem::activeSelf)
        .Property("rectTransform", [](ScrollViewItem& self) -> Engine::RectTransform& { return self.rectTransform(); })
        .Method("SetContext", &ScrollViewItem::SetContext)
        .Method("Init", &ScrollViewItem::Init)
        .Method("UpdateItem", &ScrollViewItem::UpdateItem)
        .Method("Select", &ScrollViewItem::Select)
        // Beside the components' own `SetActive()`, told apart by the count of arguments.
        .Method("SetActive", [](ScrollViewItem& self, bool active) { self.SetActive(active); });
}

void ScrollViewItem::Init(Engine::SceneObject&) {}

// dataIndex counts from 0 and the object's name from 1, so index 4 is named "5". An override must
// still store dataIndex: BindItem compares it with the wanted entry each frame and would call
// UpdateItem again and again without it.
void ScrollViewItem::UpdateItem(int index) {
    dataIndex = index;
    sceneObject().SetName(std::to_string(index + 1));
}

void ScrollViewItem::Select() {}

void ScrollViewItem::SetActive(bool active) {
    // No entry matches -1, so an item that is shown again is bound anew even for the entry it had
    // before.
    if (!active) dataIndex = -1;
    sceneObject().SetActive(active);
}

void ScrollViewItem::SetContext(ScrollView* view) { context = view; }

void ScrollView::Describe(Engine::TypeBuilder<ScrollView>& type) {
    type.Saved("loop", &ScrollView::m_loop)
        .Saved("snap", &ScrollView::m_snap)
        .Saved("snapVelocityThreshold", &ScrollView::m_snapVelocityThreshold)
        .Saved("snapDuration", &ScrollView::m_snapDuration)
        .SavedOnly("snapPositionThreshold", &ScrollView::m_snapPositionThreshold)
        .Saved("dataCount", &ScrollView::dataCount, &ScrollView::SetDataCount)
        .Saved("itemSize", &ScrollView::m_itemSize)
        .Saved("itemPadding", &ScrollView::m_itemPadding)
        .Saved("itemCache", &ScrollView::m_itemCache)
        .SavedOnly("itemLine", &ScrollView::m_itemLine)
        .Saved("startCorner", &ScrollView::m_startCorner)
        .SavedOnly("align", &ScrollView::m_align)
        .Saved("itemBase", &ScrollView::m_itemBase)
        .Saved("dataSource", &ScrollView::m_dataSource)
        .Saved("offset", &ScrollView::m_offset)
        .Saved("dragShot", &ScrollView::m_dragShot)
        .SavedOnly("dragShotTimeThreshold", &ScrollView::m_dragShotTimeThreshold)
        .Saved("snapIndex", &ScrollView::m_snapIndex)
        .Saved("location", &ScrollView::location, &ScrollView::SetLocation)
        .Property("defaultItemType", &ScrollView::defaultItemType)
        .Property("axis", &ScrollView::axis)
        .Property("itemLength", &ScrollView::itemLength)
        .Property("viewSize", &ScrollView::viewSize)
        .Property("viewCount", &ScrollView::viewCount)
        .Property("curIndex", &ScrollView::curIndex)
        .Property("curRoundIndex", &ScrollView::curRoundIndex)
        .Property("curDataIndex", &ScrollView::curDataIndex)
        .Property("onItemSelected", [](ScrollView& self) -> ScrollViewEvent& { return self.m_onItemSelected; })
        .Property("onItemChanged", [](ScrollView& self) -> ScrollViewEvent& { return self.m_onItemChanged; })
        .ReadOnly("items", &ScrollView::items)
        .StaticField("scrollFPS", &ScrollView::scrollFPS)
        .StaticField("mainFPS", &ScrollView::mainFPS)
        .Static("ScrollCheckFPS", &ScrollView::ScrollCheckFPS)
        .Method("OnBeginDrag", &ScrollView::OnBeginDrag)
        .Method("OnDrag", &ScrollView::OnDrag)
        .Method("OnEndDrag", &ScrollView::OnEndDrag);
}

// Sets one frame rate for the whole application: scrollFPS while either axis moves faster than
// UNIT_PER_SEC, else mainFPS. At a speed under 0.00001 the rate is left as it was, so a view at
// rest does not override one that is scrolling.
void ScrollView::ScrollCheckFPS(Vector2 velocity) {
    if (velocity.x * velocity.x + velocity.y * velocity.y < 1e-10f) return;
    const bool fast = std::abs(velocity.x) > UNIT_PER_SEC || std::abs(velocity.y) > UNIT_PER_SEC;
    Engine::Application::targetFrameRate = fast ? scrollFPS : mainFPS;
}

const Engine::Type& ScrollView::defaultItemType() const { return Engine::TypeOf<ScrollViewItem>(); }

// A count above 0 only updates the number of lines; items follow in the next LateUpdate, and those
// that keep their index are not told to update. Setting 0 first hides the active ones and clears
// their dataIndex, so the next layout binds them again.
void ScrollView::SetDataCount(int count) {
    m_dataCount = count;
    if (count > 0) return CountDataLines();
    // The content keeps its length, so that a list that is emptied for a moment does not jump back to its start.
    // Scripted items hear of every call, so those already hidden are left alone.
    for (const Engine::Ref<ScrollViewItem>& item : items)
        if (item && item->activeSelf()) item->SetActive(false);
}

void ScrollView::SetLocation(int dataIndex) {
    m_location = dataIndex;
    m_snapIndex = m_itemLine > 0 ? Engine::FloorToInt(static_cast<double>(dataIndex) / m_itemLine) : -1;
    if (m_dataCount <= 0) m_location = m_snapIndex = -1;
}

float ScrollView::itemLength() const { return m_itemSize[axisIndex()] + m_itemPadding[axisIndex()]; }

Vector2 ScrollView::viewSize() const { return rectTransform().sizeDelta(); }

float ScrollView::viewportLength() const { return viewRect().rect().size()[axisIndex()]; }

float ScrollView::contentLength() const { return content ? content->sizeDelta()[axisIndex()] : 0; }

// Positive once the list is scrolled forward, for each corner: a Left list whose content stands at
// -250 gives 250. Negative when pulled past its start.
float ScrollView::ScrollDistance() const {
    if (!content) return 0;
    const float position = content->anchoredPosition()[axisIndex()];
    return ReadsBackwards(m_startCorner) ? -position : position;
}

float ScrollView::AnchoredFor(float distance) const { return ReadsBackwards(m_startCorner) ? -distance : distance; }

bool ScrollView::GrowsNegative() const {
    return m_startCorner == StartCorner::Right || m_startCorner == StartCorner::Top;
}

int ScrollView::GetCircularIndex(int index, int maxSize) {
    if (maxSize < 1) return 0;
    // The remainder of a negative number is zero or negative in C++, hence the shift by one: with
    // a maxSize of 5, -1 gives 0 + 4 = 4, -5 gives -4 + 4 = 0 and -6 gives 4 again.
    return index >= 0 ? index % maxSize : (index + 1) % maxSize + maxSize - 1;
}

void ScrollView::LayoutRect(Engine::RectTransform* rect, StartCorner corner, bool scale) {
    if (!rect) return;
    struct Placement {
        Vector2 pivot, anchor, stretchedMin, stretchedMax;
    };
    // Indexed by the corner's value, so the rows must keep the order of StartCorner. The stretched
    // anchors span the parent across the scroll axis, as the content needs; items use the plain
    // ones.
    static constexpr Placement placements[] = {
        {{0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 1}},
        {{1, 0.5f}, {1, 0.5f}, {1, 0}, {1, 1}},
        {{0.5f, 1}, {0.5f, 1}, {0, 1}, {1, 1}},
        {{0.5f, 0}, {0.5f, 0}, {0, 0}, {1, 0}},
    };
    const int at = static_cast<int>(corner);
    if (at < 0 || at > 3) return;
    const Placement& placement = placements[at];
    rect->SetPivot(placement.pivot);
    rect->SetAnchorMin(scale ? placement.stretchedMin : placement.anchor);
    rect->SetAnchorMax(scale ? placement.stretchedMax : placement.anchor);
}

void ScrollView::Awake() {
    ScrollRect::Awake();
    if (m_dataSource == DataSource::Dynamic && m_itemBase) m_itemBase->SetActive(false);
}

void ScrollView::Start() {
    ScrollRect::Start();
    switch (m_startCorner) {
        case StartCorner::Left:
        case StartCorner::Right: horizontal = true, vertical = false; break;
        case StartCorner::Top:
        case StartCorner::Bottom: horizontal = false, vertical = true; break;
    }
    if (content) {
        LayoutRect(content.Get(), m_startCorner, true);
        content->SetOffsets({}, {});
    }
    // A loop runs on past both ends, so nothing may pull the content back; without one, the ends
    // have to hold.
    if (m_loop)
        movementType = MovementType::Unrestricted;
    else if (movementType == MovementType::Unrestricted)
        movementType = MovementType::Elastic;
    CountDataLines();
}

void ScrollView::OnDisable() {
    ScrollRect::OnDisable();
    Engine::Application::targetFrameRate = mainFPS;
}

void ScrollView::CountDataLines() {
    // No items across a line makes no lines, rather than a division by zero.
    m_dataLines =
        m_itemLine > 0 ? Engine::CeilToInt(static_cast<float>(m_dataCount) / static_cast<float>(m_itemLine)) : 0;
}

void ScrollView::FitterContentSize() {
    if (!content) return;
    if (m_dataLines <= 0) return content->SetSizeDelta({});
    const int a = axisIndex();
    Vector2 size = content->sizeDelta();
    size[a] = m_itemSize[a] * static_cast<float>(m_dataLines) + m_itemPadding[a] * static_cast<float>(m_dataLines - 1);
    // With an offset point, this extra lets the last line reach it: 4 lines of 100 with a padding
    // of 10 need 430, and a view of 300 makes that 630, which leaves 330 to scroll, just 3 steps
    // of 110.
    if (m_offset >= 0) size[a] += viewSize()[a] - m_itemSize[a];
    // Sizes that are no number keep the length that the content had.
    if (!std::isfinite(size[a])) return;
    content->SetSizeDelta(size);
}

void ScrollView::LateUpdate() {
    ScrollRect::LateUpdate();
    ScrollCheckFPS(velocity);
    FitterContentSize();
    // An item size that is no number has no length either.
    if (m_failed || m_itemLine < 1 || !(itemLength() > 0) || m_dataLines < 1) return;
    if (m_viewCount < 1 && !BuildItems()) return;
    // BuildItems may have counted the lines anew from the content's children, so they are checked
    // again.
    if (m_dataLines < 1 || !UpdateIndices()) return;
    RebindLeadingLine();
    LayOutItems();
    prevScrollPosition = scrollPosition;
    // Updated before Snap, since SnapTarget works out its steps from it.
    m_curDataIndex = GetCircularIndex(m_curRoundIndex, m_dataLines);
    Snap();
}

void ScrollView::Fail(std::string_view reason) {
    m_failed = true;
    Engine::Log::Error("ScrollView {}: {}; the list shows nothing", sceneObject().name(), reason);
}

bool ScrollView::BuildItems() {
    // A viewport of no length still gets one line, so that the set is built once and never grows.
    m_viewCount = std::max(1, Engine::CeilToInt(viewportLength() / itemLength()));
    // A viewport of 450 and an itemLength of 110 give 5 lines in view; an itemCache of 2 makes
    // that 7.
    m_itemViewLines = m_itemCache + m_viewCount;
    if (m_itemViewLines < 1) {
        Fail("its item cache leaves no lines of items");
        return false;
    }
    std::vector<Engine::SceneObject*> objects;
    if (!GatherItemObjects(objects)) return false;
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
        ScrollViewItem* item = CreateItem(i, objects[i]);
        if (!item) {
            Fail(fmt::format("the item object \"{}\" has no {}", objects[i]->name(), defaultItemType().name()));
            return false;
        }
        // A loop fills every slot by repeating entries: with 3 entries, slot 3 shows entry 0
        // again. Otherwise slots past the data stay hidden.
        const int k = m_loop ? GetCircularIndex(i, m_dataCount) : i;
        if (k < m_dataCount) {
            item->UpdateItem(k);
            item->SetActive(true);
        } else if (item->activeSelf()) {
            item->SetActive(false);
        }
    }
    return true;
}

bool ScrollView::GatherItemObjects(std::vector<Engine::SceneObject*>& objects) {
    if (!content) {
        Fail("it has no content");
        return false;
    }
    const int needed = m_itemViewLines * m_itemLine;
    if (m_dataSource == DataSource::Child) {
        // The children themselves are the data here, so their number replaces m_dataCount; there
        // must be at least one for each slot.
        m_dataCount = content->childCount();
        CountDataLines();
        if (m_dataCount < needed) {
            Fail(fmt::format("its content has {} children and needs {}", m_dataCount, needed));
            return false;
        }
        for (int i = 0; i < needed; ++i) objects.push_back(&content->GetChild(i).sceneObject());
        return true;
    }
    if (!m_itemBase) {
        Fail("it has no item template");
        return false;
    }
    for (int i = 0; i < needed; ++i) objects.push_back(&Engine::Instantiate(*m_itemBase, content.Get()));
    return true;
}

ScrollViewItem* ScrollView::CreateItem(int itemIndex, Engine::SceneObject* object) {
    if (!object) {
        if (!m_itemBase || !content) return nullptr;
        object = &Engine::Instantiate(*m_itemBase, content.Get());
    }
    auto* item = dynamic_cast<ScrollViewItem*>(object->GetComponent(defaultItemType()));
    if (!item) return nullptr;
    item->itemIndex = itemIndex;
    // Runs before SetContext, so an override of Init cannot count on context yet.
    item->Init(*object);
    item->SetContext(this);
    item->SetActive(false);
    item->dataIndex = -1;
    // Must be added in the order of itemIndex: the layout finds an item at slotLine * m_itemLine +
    // column.
    items.emplace_back(item);
    LayoutRect(&item->rectTransform(), m_startCorner, false);
    return item;
}

bool ScrollView::UpdateIndices() {
    const float s = ScrollDistance();
    const double lines = static_cast<double>(s) / itemLength();
    // A content put farther than any line that the index arithmetic can name, or nowhere, stays as it is.
    constexpr double FarthestLine = 1 << 30;
    if (!(std::abs(lines) < FarthestLine)) return false;
    m_curIndex = Engine::FloorToInt(lines);
    m_curRoundIndex = Engine::RoundToInt(lines);
    scrollPosition = {content->anchoredPosition(), 0};
    scrollPosition[axisIndex()] = s;
    return true;
}

void ScrollView::RebindLeadingLine() {
    const float s = scrollPosition[axisIndex()];
    const float before = prevScrollPosition[axisIndex()];
    if (s > before) {
        if (!back) m_prevIndex = std::max(m_curIndex - 1, 0);
        back = true;
        if ((m_curIndex + m_viewCount < m_dataLines || m_loop) && m_curIndex > m_prevIndex) {
            m_prevIndex = m_curIndex - 1;
            RebindLine(GetCircularIndex(m_curIndex - 1, m_itemViewLines),
                       GetCircularIndex(m_curIndex + m_viewCount, m_dataLines));
        }
    } else if (s < before) {
        if (back) m_prevIndex = m_curIndex;
        back = false;
        if ((s > 0 || m_loop) && m_curIndex < m_prevIndex) {
            m_prevIndex = m_curIndex + 1;
            RebindLine(GetCircularIndex(m_curIndex + 1 + m_viewCount, m_itemViewLines),
                       GetCircularIndex(m_curIndex, m_dataLines));
        }
    }
}

// Picks the first line to lay out. Scrolling partway into a line shows up to m_viewCount + 1
// lines, so a line before the current one is added only when the set has at least one more than
// that.
int ScrollView::FirstLineShown() const {
    const bool spareLineBefore = m_itemViewLines >= m_viewCount + 2;
    if (m_loop) {
        if (m_itemCache <= 1 || !spareLineBefore) return m_curIndex;
        if (m_offset > 0) return m_curIndex - Engine::CeilToInt(m_offset * viewSize()[axisIndex()] / itemLength());
        return m_curIndex - 1;
    }
    if (m_dataSource == DataSource::Child) return 0;
    int first = std::max(m_curIndex, 0);
    if (m_curIndex >= 1 && m_itemCache >= 2 && spareLineBefore) --first;
    if (m_curIndex + m_viewCount >= m_dataLines && m_viewCount < m_dataLines) first = m_dataLines - m_viewCount - 1;
    return first;
}

int ScrollView::LaidOutDataLine(int slotLine) const {
    const int first = FirstLineShown();
    const int line = first + GetCircularIndex(slotLine - first, m_itemViewLines);
    return m_loop ? GetCircularIndex(line, m_dataLines) : line;
}

void ScrollView::RebindLine(int slotLine, int dataLine) {
    // The layout pass decides what every slot line shows this frame; binding a line that it is about to take back
    // would call the item twice for nothing.
    if (LaidOutDataLine(slotLine) != dataLine) return;
    for (int j = 0; j < m_itemLine; ++j) {
        ScrollViewItem& item = *items[slotLine * m_itemLine + j];
        const int k = dataLine * m_itemLine + j;
        if (k >= m_dataCount) {
            if (item.activeSelf()) item.SetActive(false);
        } else if (k != item.dataIndex) {
            item.UpdateItem(k);
            item.SetActive(true);
        }
    }
}

void ScrollView::LayOutItems() {
    const int first = FirstLineShown();
    for (int i = 0; i < m_itemViewLines; ++i) {
        const int line = first + i;
        const int dataLine = m_loop ? GetCircularIndex(line, m_dataLines) : line;
        const int slotLine = GetCircularIndex(line, m_itemViewLines);
        for (int j = 0; j < m_itemLine; ++j) {
            ScrollViewItem& item = *items[slotLine * m_itemLine + j];
            PlaceItem(item, line, j);
            BindItem(item, dataLine, j);
        }
    }
}

void ScrollView::PlaceItem(ScrollViewItem& item, int line, int column) {
    const int a = axisIndex();
    const int across = 1 - a;
    float main = static_cast<float>(line) * itemLength();
    if (GrowsNegative()) main = -main;
    if (m_offset >= 0) {
        const float offset = m_offset * viewSize()[a];
        main += GrowsNegative() ? -offset : offset;
    }
    const float size = m_itemSize[across];
    const float padding = m_itemPadding[across];
    const float half = (static_cast<float>(m_itemLine) * size + static_cast<float>(m_itemLine - 1) * padding) / 2;
    const float sign = vertical && m_align == Align::Forward ? -1.0f : 1.0f;
    // Centres the line: 3 items of 100 with a padding of 10 stand at 110, 0 and -110; a negative
    // sign turns that order round.
    const float cross = (half - static_cast<float>(column) * (size + padding) - size / 2) * sign;
    item.rectTransform().SetAnchoredPosition(a == 0 ? Vector2(main, cross) : Vector2(cross, main));
}

void ScrollView::BindItem(ScrollViewItem& item, int dataLine, int column) {
    const int k = dataLine * m_itemLine + column;
    const bool shown = dataLine >= 0 && dataLine < m_dataLines && k < m_dataCount;
    // Binds before showing, and only on a change, as this runs for every item each frame.
    if (shown && k != item.dataIndex) item.UpdateItem(k);
    if (item.activeSelf() != shown) item.SetActive(shown);
}

void ScrollView::Snap() {
    if (dragging || !(m_snap || m_location >= 0)) return;
    if (std::abs(velocity[axisIndex()]) >= m_snapVelocityThreshold) return;
    StopMovement();
    nearIndex = SnapTarget();
    float distance = static_cast<float>(nearIndex) * itemLength();
    // A looping list has no ends to keep within: its last line runs on into its first.
    if (!m_loop) {
        const float travel = contentLength() - viewportLength();
        // Keeps the target 2 units short of the full travel: content of 630 in a viewport of 300
        // turns a wanted 330 into 328. Content that fits the viewport goes to 0.
        distance = travel <= 0 ? 0 : std::clamp(distance, 0.0f, std::max(travel - 2, 0.0f));
    }
    snapPosition = AnchoredFor(distance);
    const int a = axisIndex();
    const float from = content->anchoredPosition()[a];
    if (std::abs(from - snapPosition) <= m_snapPositionThreshold) return ArriveAtSnap();
    // Starts from 0 each frame, so a step depends on the distance left and not on earlier speed.
    float speed = 0;
    const float to =
        Engine::SmoothDamp(from, snapPosition, speed, m_snapDuration, Engine::Infinity, Engine::Time::deltaTime());
    Vector2 position;
    position[a] = to;
    content->SetAnchoredPosition(position);
}

int ScrollView::SnapTarget() {
    if (m_snapIndex < 0 || m_snapIndex >= m_dataLines) {
        // With no line asked for, a list without a loop that is pulled past an end goes back to that end.
        return m_loop ? m_curRoundIndex : std::clamp(m_curRoundIndex, 0, m_dataLines - 1);
    }
    snapping = true;
    const int d = m_snapIndex - m_curDataIndex;
    const int around = d > 0 ? d - m_dataLines : d < 0 ? d + m_dataLines : 0;
    // Takes the shorter way round, and the forward one on a tie: with 10 lines, from 8 to 1, d is
    // -7 and around is 3, so the step is 3; from 0 to 5 the two are 5 and -5, and 5 wins.
    const int step = std::abs(d) < std::abs(around) ? d : std::abs(around) < std::abs(d) ? around : std::max(d, around);
    const int target = m_curRoundIndex + step;
    // A loop returns the unwrapped line, 11 in the first case above, so that the content runs on;
    // otherwise it is wrapped back to 1.
    return m_loop ? target : GetCircularIndex(target, m_dataLines);
}

void ScrollView::ArriveAtSnap() {
    const int a = axisIndex();
    Vector2 position;
    position[a] = snapPosition;
    content->SetAnchoredPosition(position);
    // Cleared before the callbacks, so that a listener of onItemSelected can ask for another line.
    m_snapIndex = -1;
    if (m_location >= 0) {
        for (const Engine::Ref<ScrollViewItem>& item : items) {
            if (!item || item->dataIndex != m_location) continue;
            item->Select();
            break;
        }
    }
    m_location = -1;
    // With m_snap on, this is reached in every frame at rest; the flag lets only the first one
    // after a drag or a request raise the event.
    if (!std::exchange(snapping, false)) return;
    m_onItemSelected.Invoke(m_curDataIndex);
    SnapComplete();
}

int ScrollView::SnapIndex(int index) {
    if (m_dataLines <= 0) return -1;
    if (index < 0 || index >= m_dataLines) {
        if (!m_loop) return -1;
        index = GetCircularIndex(index, m_dataLines);
    }
    return m_snapIndex = index;
}

void ScrollView::OnBeginDrag(Engine::PointerEvent& event) {
    ScrollRect::OnBeginDrag(event);
    // Setting snapping here makes the snap after a drag report its selection, even when no line
    // was asked for.
    dragging = snapping = true;
    dragStartTime = static_cast<float>(Engine::Time::realtimeSinceStartup());
    startLocalCursor = Engine::ScreenPointToLocal(viewRect(), event.position, event.pressCamera()).value_or(Vector2());
}

void ScrollView::OnDrag(Engine::PointerEvent& event) { ScrollRect::OnDrag(event); }

void ScrollView::OnEndDrag(Engine::PointerEvent& event) {
    ScrollRect::OnEndDrag(event);
    dragging = false;
    const double held = Engine::Time::realtimeSinceStartup() - dragStartTime;
    if (!m_snap || !m_dragShot || held >= m_dragShotTimeThreshold || itemLength() <= 0) return;
    StopMovement();
    const Vector2 cursor =
        Engine::ScreenPointToLocal(viewRect(), event.position, event.pressCamera()).value_or(startLocalCursor);
    // Turned into a forward distance: in a Left list a cursor moved by -40 gives 40, which asks
    // for the next line.
    const float delta = AnchoredFor((cursor - startLocalCursor)[axisIndex()]);
    const int nearest = Engine::RoundToInt(static_cast<double>(ScrollDistance()) / itemLength());
    SnapIndex(delta > 0 ? nearest + 1 : delta < 0 ? nearest - 1 : nearest);
}

}  // namespace XFramework::UI
