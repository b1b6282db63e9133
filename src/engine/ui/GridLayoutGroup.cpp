/*
 * Lays children out in a grid of equal cells. `MeasureLayout` reports the size for each axis;
 * `ArrangeLayout` sizes the children in the pass for axis 0 and places them on both axes in the
 * pass for axis 1. The column and row counts come from the constraint, or from how many cells fit
 * the inner length.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

/// Lets a cell fit that rounding has made a hair too long.
constexpr float FitTolerance = 0.001f;

// Division rounded up: 7 cells at 3 per line give (7 + 2) / 3 = 3 lines. `perLine` must not be
// zero.
int64_t LinesFor(int64_t cells, int64_t perLine) { return (cells + perLine - 1) / perLine; }

}  // namespace

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    type.Saved("cellSize", Getter(&GridLayoutGroup::m_cellSize), &GridLayoutGroup::SetCellSize)
        .Saved("spacing", Getter(&GridLayoutGroup::m_spacing), &GridLayoutGroup::SetSpacing)
        .Saved("startCorner", Getter(&GridLayoutGroup::m_startCorner), &GridLayoutGroup::SetStartCorner)
        .Saved("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis)
        .Saved("constraint", Getter(&GridLayoutGroup::m_constraint), &GridLayoutGroup::SetConstraint)
        .Saved("constraintCount", Getter(&GridLayoutGroup::m_constraintCount), &GridLayoutGroup::SetConstraintCount);
}

LayoutSize GridLayoutGroup::MeasureLayout(int axis) {
    CollectChildren();
    const int64_t cells = IsFixed(axis) ? m_constraintCount : LinesFor(cellCount(), CellsThatFit(1 - axis));
    // A flexible grid can shrink to one column, so its minimum width is a single cell while its
    // preferred width keeps the full count.
    const bool canWrap = axis == 0 && m_constraint == Constraint::Flexible;
    return {padding().Total(axis) + Span(axis, canWrap ? 1 : cells), padding().Total(axis) + Span(axis, cells)};
}

void GridLayoutGroup::ArrangeLayout(int axis) {
    CollectChildren();
    if (axis == 1) return PlaceChildren();
    // The places depend on the grid's height too, so they wait for the second pass.
    for (size_t i = 0; i < rectChildren.size(); ++i) {
        RectTransform& child = *rectChildren[i];
        child.SetAnchorMin({0, 1});
        child.SetAnchorMax({0, 1});
        child.SetSizeDelta(m_cellSize);
    }
}

bool GridLayoutGroup::IsFixed(int axis) const {
    return m_constraint == (axis == 0 ? Constraint::FixedColumnCount : Constraint::FixedRowCount);
}

int64_t GridLayoutGroup::CellsThatFit(int axis) const {
    if (IsFixed(axis)) return m_constraintCount;
    const float pitch = m_cellSize[axis] + m_spacing[axis];
    // Without a positive pitch the division below has no meaning, so the count is practically
    // unlimited.
    if (pitch <= 0) return std::numeric_limits<int>::max();
    // n cells have only n - 1 gaps, so one spacing is added first: length 320, cell 100 and
    // spacing 10 give 330 / 110 = 3. One cell is the least, however short the length.
    return std::max(1, FloorToInt((InnerLength(axis) + m_spacing[axis] + FitTolerance) / pitch));
}

/// The columns or rows that there are to fill; at least 1.
int64_t GridLayoutGroup::CellsAlong(int axis) const {
    return IsFixed(1 - axis) ? std::max<int64_t>(1, LinesFor(cellCount(), m_constraintCount)) : CellsThatFit(axis);
}

float GridLayoutGroup::Span(int axis, int64_t cells) const {
    return (m_cellSize[axis] + m_spacing[axis]) * static_cast<float>(cells) - m_spacing[axis];
}

void GridLayoutGroup::PlaceChildren() {
    const int along = m_startAxis == Axis::Vertical ? 1 : 0;
    const int64_t count = std::max(cellCount(), 1);
    const int64_t perLine = CellsAlong(along);
    for (const int axis : {0, 1}) {
        // The cells really occupied, so that alignment moves the filled block: 2 children in lines
        // of 3 use 2 cells along the line and 1 across.
        const int64_t used = std::min(CellsAlong(axis), axis == along ? count : LinesFor(count, perLine));
        const float start = StartOffset(axis, Span(axis, used));
        // Bit 0 of the corner mirrors the columns, bit 1 the rows.
        const bool reversed = (static_cast<int>(m_startCorner) >> axis & 1) != 0;
        for (size_t i = 0; i < rectChildren.size(); ++i) {
            const int64_t cell = firstCell() + static_cast<int64_t>(i);
            const int64_t step = axis == along ? cell % perLine : cell / perLine;
            const auto index = static_cast<float>(reversed ? used - 1 - step : step);
            Place(*rectChildren[i], axis, start + (m_cellSize[axis] + m_spacing[axis]) * index, m_cellSize[axis]);
        }
    }
}

}  // namespace Engine
