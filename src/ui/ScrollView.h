#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/ScrollRect.h"

namespace XFramework::UI {

class ScrollView;

/// One recycled item object of a scroll view: told which data index it shows, it fetches and draws that entry.
class ScrollViewItem : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ScrollViewItem>& type);

    /// Once, when the view makes the item, with its scene object.
    virtual void Init(Engine::SceneObject& object);
    /// Shows a data index. Overrides call this one, which keeps `dataIndex` and names the object after the index.
    virtual void UpdateItem(int dataIndex);
    /// A jump by data index has landed on this item.
    virtual void Select();
    /// Hiding also forgets the bound index.
    virtual void SetActive(bool active);

    bool activeSelf() const { return sceneObject().activeSelf(); }
    void SetContext(ScrollView* view);

    int itemIndex = 0;
    int dataIndex = -1;
    Engine::Ref<ScrollView> context;
};

/// A scroll rect that shows a long list or grid of data entries with a small, fixed set of recycled item objects.
/// It holds no data itself; each item is told which data index it shows.
class ScrollView : public Engine::ScrollRect {
public:
    enum class StartCorner { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Align { Forward = 0, Reverse = 1 };
    enum class DataSource { Child = 0, Dynamic = 1 };
    enum class Direction { Horizontal = 0, Vertical = 1 };
    using ScrollViewEvent = Engine::Event<int32_t>;

    static void Describe(Engine::TypeBuilder<ScrollView>& type);

    /// Raises the application's target frame rate while a list moves fast and lowers it when it slows.
    static void ScrollCheckFPS(Engine::Vector2 velocity);
    static inline int scrollFPS = 60;
    static inline int mainFPS = 20;

    virtual const Engine::Type& defaultItemType() const;

    int dataCount() const { return m_dataCount; }
    void SetDataCount(int count);
    int location() const { return m_location; }
    void SetLocation(int dataIndex);

    Direction axis() const { return vertical ? Direction::Vertical : Direction::Horizontal; }
    float itemLength() const;
    Engine::Vector2 viewSize() const;
    int viewCount() const { return m_viewCount; }
    int curIndex() const { return m_curIndex; }
    int curRoundIndex() const { return m_curRoundIndex; }
    int curDataIndex() const { return m_curDataIndex; }

    void OnBeginDrag(Engine::PointerEvent& event) override;
    void OnDrag(Engine::PointerEvent& event) override;
    void OnEndDrag(Engine::PointerEvent& event) override;

    bool m_loop = false;
    bool m_snap = false;
    float m_snapVelocityThreshold = 50;
    float m_snapDuration = 0.05f;
    float m_snapPositionThreshold = 1;
    int m_dataCount = 0;
    Engine::Vector2 m_itemSize;
    Engine::Vector2 m_itemPadding;
    int m_itemCache = 1;
    int m_itemLine = 1;
    StartCorner m_startCorner = StartCorner::Left;
    Align m_align = Align::Forward;
    Engine::Ref<Engine::SceneObject> m_itemBase;
    DataSource m_dataSource = DataSource::Child;
    float m_offset = -1;
    bool m_dragShot = true;
    float m_dragShotTimeThreshold = 0.3f;
    int m_snapIndex = -1;
    int m_location = -1;
    ScrollViewEvent m_onItemSelected;
    ScrollViewEvent m_onItemChanged;
    std::vector<Engine::Ref<ScrollViewItem>> items;

protected:
    virtual void FitterContentSize();
    virtual void SnapComplete() {}
    virtual int SnapIndex(int index);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    static int GetCircularIndex(int index, int maxSize);
    ScrollViewItem* CreateItem(int itemIndex, Engine::SceneObject* object = nullptr);
    static void LayoutRect(Engine::RectTransform* rect, StartCorner corner, bool scale);

    /// How far the content has moved from its start in the direction of reading.
    float ScrollDistance() const;
    /// The content's anchored position along the axis that puts it at scroll distance `distance`.
    float AnchoredFor(float distance) const;
    /// Whether the lines follow one another towards negative coordinates, as they do from the right and the top.
    bool GrowsNegative() const;
    int axisIndex() const { return vertical ? 1 : 0; }
    float viewportLength() const;
    float contentLength() const;

    Engine::Vector3 scrollPosition;
    Engine::Vector3 prevScrollPosition;
    int m_viewCount = 0;
    int m_curIndex = 0;
    int m_curRoundIndex = 0;
    int m_curDataIndex = 0;
    int m_prevIndex = 0;
    bool back = false;
    bool dragging = false;
    float snapPosition = 0;
    bool snapping = false;
    int nearIndex = 0;
    Engine::Vector2 startLocalCursor;
    float dragStartTime = 0;
    int m_dataLines = 0;
    int m_itemViewLines = 0;

private:
    static constexpr float UNIT_PER_SEC = 2.0f;

    bool BuildItems();
    bool GatherItemObjects(std::vector<Engine::SceneObject*>& objects);
    bool UpdateIndices();
    void RebindLeadingLine();
    int FirstLineShown() const;
    int LaidOutDataLine(int slotLine) const;
    void RebindLine(int slotLine, int dataLine);
    void LayOutItems();
    void PlaceItem(ScrollViewItem& item, int line, int column);
    void BindItem(ScrollViewItem& item, int dataLine, int column);
    void Snap();
    int SnapTarget();
    void ArriveAtSnap();
    void CountDataLines();
    /// Logs a broken set-up once; the list then stays as it is.
    void Fail(std::string_view reason);

    bool m_failed = false;
};

}  // namespace XFramework::UI
