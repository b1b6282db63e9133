#include "ui/LoopGridLayoutGroup.h"

#include <cmath>
#include <limits>

#include "engine/meta/TypeBuilder.h"
#include "util/TransformExtension.h"

namespace {

/// Lets a cell fit that rounding has made a hair too long.
constexpr float FitTolerance = 0.001f;

int64_t CeilDiv(int64_t cells, int64_t perLine) { return static_cast<int64_t>(std::ceil(double(cells) / perLine)); }

}  // namespace

void LoopGridLayoutGroup::Describe(Engine::TypeBuilder<LoopGridLayoutGroup>& type) {
    type.Saved("maxCount", &LoopGridLayoutGroup::maxCount).Saved("startIndex", &LoopGridLayoutGroup::startIndex);
}

void LoopGridLayoutGroup::SetMaxCount(int count) {
    if (count == maxCount) return;
    maxCount = count;
    MeasureLayout(0);
    MeasureLayout(1);
    MarkDirty();
}

void LoopGridLayoutGroup::SetStartIndex(int index) {
    startIndex = index;
    MarkDirty();
}

void LoopGridLayoutGroup::InitRectChildren() { CollectChildren(); }

void LoopGridLayoutGroup::CollectChildren() {
    rectChildren.clear();
    for (Engine::Transform* child : XFramework::Extension::TransformExtension::FindChilds(transform()))
        rectChildren.emplace_back(&child->rectTransform());
}

int LoopGridLayoutGroup::cellCount() const { return maxCount > 0 ? maxCount : static_cast<int>(rectChildren.size()); }

Engine::LayoutSize LoopGridLayoutGroup::MeasureLayout(int axis) {
    if (axis == 0) CollectChildren();
    const int64_t needed = LinesNeeded(axis);
    const int64_t least = axis == 0 && constraint() == Constraint::Flexible ? 1 : needed;
    const Engine::LayoutSize size{Span(axis, least), Span(axis, needed)};
    // A grid that grows along one axis takes the length that its cells need along the other.
    const Axis grows = axis == 0 ? Axis::Vertical : Axis::Horizontal;
    if (startAxis() == grows) {
        Engine::Vector2 own = rectTransform().sizeDelta();
        own[axis] = size.preferred;
        rectTransform().SetSizeDelta(own);
    }
    return size;
}

void LoopGridLayoutGroup::ArrangeLayout(int axis) {
    // The grid sizes itself as it is measured, and nothing measures the outermost layout, so it measures itself.
    MeasureLayout(axis);
    GridLayoutGroup::ArrangeLayout(axis);
}

int64_t LoopGridLayoutGroup::LinesThatFit(int axis) const {
    const float pitch = cellSize()[axis] + spacing()[axis];
    // Cells of no length fit without end; the grid then needs a single line across.
    if (!(pitch > 0)) return std::numeric_limits<int32_t>::max();
    const float room = rectTransform().rect().size()[axis] - padding().Total(axis) + spacing()[axis] + FitTolerance;
    const auto fit = static_cast<int64_t>(std::floor(std::max(room, 0.0f) / pitch));
    return fit < 2 ? 1 : fit;
}

int64_t LoopGridLayoutGroup::LinesNeeded(int axis) const {
    const int64_t cells = cellCount();
    const int64_t count = constraintCount();
    const Constraint fixedHere = axis == 0 ? Constraint::FixedColumnCount : Constraint::FixedRowCount;
    if (constraint() == fixedHere) return count;
    if (constraint() != Constraint::Flexible) return static_cast<int64_t>(std::ceil(double(cells) / count - 0.001));
    return CeilDiv(cells, LinesThatFit(1 - axis));
}

float LoopGridLayoutGroup::Span(int axis, int64_t lines) const {
    const float pitch = cellSize()[axis] + spacing()[axis];
    return padding().Total(axis) + pitch * static_cast<float>(lines) - spacing()[axis];
}
