/*
 * Moves or resizes a panel by dragging, and takes a hole rectangle along. The press chooses the
 * mode from the name of the front hovered object and records the starting values; the drag events
 * after it work from those and not from the previous event, so rounding does not add up. Resizing
 * needs the size and local point of the press, moving needs the offset and the limits.
 */
#include "ui/PointerDragDragUIToResize.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/ScreenPoints.h"
#include "engine/world/SceneObject.h"

namespace XFramework {
namespace {

/// Limits are worked out on sizes a tenth as large as the rectangles, as the panel's art expects.
constexpr float LimitScale = 0.1f;
/// Height over width of the panel and its hole.
constexpr float Aspect = 0.75f;

}  // namespace

void PointerDragDragUIToResize::Describe(Engine::TypeBuilder<PointerDragDragUIToResize>& type) {
    type.Saved("minSize", &PointerDragDragUIToResize::minSize)
        .Saved("maxSize", &PointerDragDragUIToResize::maxSize)
        .Saved("holeRectTransform", &PointerDragDragUIToResize::holeRectTransform)
        .Saved("container", &PointerDragDragUIToResize::container);
}

void PointerDragDragUIToResize::OnPointerDown(Engine::PointerEvent& event) {
    if (!event.hovered.empty() && event.hovered.front()) {
        const std::string& handle = event.hovered.front()->name();
        // A press on anything but the two handles keeps the mode of the press before.
        if (handle == "imgDrag") isMove = true;
        if (handle == "imgDrag1") isMove = false;
    }
    if (!panelRectTransform) return;
    originalSizeDelta = panelRectTransform->sizeDelta();
    if (!isMove) {
        const auto local = Engine::ScreenPointToLocal(*panelRectTransform, event.position, event.pressCamera());
        if (local) originalLocalPointerPosition = *local;
        // Splits the panel along the diagonal through its pivot: a press at (-100, 60) is on the
        // upper left side, one at (100, -60) is not.
        isUpLeft = originalLocalPointerPosition.x < originalLocalPointerPosition.y;
        return;
    }
    if (const auto point = Engine::ScreenPointToWorld(*panelRectTransform, event.position, event.enterCamera())) {
        // Keeps the grabbed point under the pointer; without it the panel's pivot would jump
        // there.
        offset = panelRectTransform->position() - *point;
        SetDragRange();
    }
}

// Needs `container` and the panel to be set. The limits apply to the pivot: a container 1000 wide
// at x 0 and a panel 200 wide, both with pivot 0.5, scale to 100 and 20 and give -40 to 40. They
// depend on the panel's size, so the press that starts a move works them out again.
void PointerDragDragUIToResize::SetDragRange() {
    const Engine::RectTransform& c = *container;
    const Engine::RectTransform& p = *panelRectTransform;
    const Engine::Vector3 at = c.position();
    const Engine::Vector2 cSize = c.rect().size() * LimitScale;
    const Engine::Vector2 pSize = p.rect().size() * LimitScale;
    const Engine::Vector2 cPivot = c.pivot();
    const Engine::Vector2 pPivot = p.pivot();
    minX = at.x + pSize.x * pPivot.x - cPivot.x * cSize.x;
    maxX = at.x + (1 - cPivot.x) * cSize.x - pSize.x * (1 - pPivot.x);
    minY = at.y - cPivot.y * cSize.y + pSize.y * pPivot.y;
    maxY = at.y + (1 - cPivot.y) * cSize.y - pSize.y * (1 - pPivot.y);
}

// When the panel is too large for the container the lower limit wins: with limits 10 and -10 the
// result is 10.
Engine::Vector3 PointerDragDragUIToResize::DragRangeLimit(Engine::Vector3 position) const {
    // Written out rather than with std::clamp, which has no answer when the container is smaller than the panel.
    position.x = std::max(minX, std::min(position.x, maxX));
    position.y = std::max(minY, std::min(position.y, maxY));
    return position;
}

void PointerDragDragUIToResize::OnDrag(Engine::PointerEvent& event) {
    if (!panelRectTransform || !holeRectTransform) return;
    if (isMove)
        Move(event);
    else
        Resize(event);
}

void PointerDragDragUIToResize::Resize(const Engine::PointerEvent& event) {
    const auto local = Engine::ScreenPointToLocal(*panelRectTransform, event.position, event.pressCamera());
    if (!local) return;
    float moved = local->x - originalLocalPointerPosition.x;
    // On the upper left side a drag to the left enlarges: from a width of 200, 30 to the left
    // gives 230 by 172.5.
    if (isUpLeft) moved = -moved;
    // Only the x of `minSize` and `maxSize` counts, as the height follows from the width.
    const float width = std::max(minSize.x, std::min(originalSizeDelta.x + moved, maxSize.x));
    panelRectTransform->SetSizeDelta({width, width * Aspect});
    holeRectTransform->SetSizeDelta({width, width * Aspect});
}

void PointerDragDragUIToResize::Move(const Engine::PointerEvent& event) {
    Follow(*panelRectTransform, event);
    // The hole uses the panel's offset and limits, not its own, so that the two stay together.
    Follow(*holeRectTransform, event);
}

void PointerDragDragUIToResize::Follow(Engine::RectTransform& rect, const Engine::PointerEvent& event) const {
    if (const auto point = Engine::ScreenPointToWorld(rect, event.position, event.pressCamera()))
        rect.SetPosition(DragRangeLimit(*point + offset));
}

}  // namespace XFramework
