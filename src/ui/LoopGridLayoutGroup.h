#pragma once

#include "engine/ui/GridLayoutGroup.h"

/// The grid of a recycled list: it makes room for `maxCount` cells whatever children it has, lays out every child,
/// active or not, and puts the first child in cell `startIndex` (counted from 1).
class LoopGridLayoutGroup : public Engine::GridLayoutGroup {
public:
    static void Describe(Engine::TypeBuilder<LoopGridLayoutGroup>& type);

    void SetMaxCount(int count);
    void SetStartIndex(int index);
    void InitRectChildren();
    /// The cells that the grid makes room for.
    int GetCellCout() const { return cellCount(); }

    Engine::LayoutSize MeasureLayout(int axis) override;
    void ArrangeLayout(int axis) override;

    /// 0 or less: as many as there are children.
    int32_t maxCount = 0;
    int32_t startIndex = 1;

protected:
    void CollectChildren() override;
    int cellCount() const override;
    int64_t firstCell() const override { return int64_t{startIndex} - 1; }

private:
    /// Columns (axis 0) or rows (axis 1) that fit the rectangle; at least 1.
    int64_t LinesThatFit(int axis) const;
    int64_t LinesNeeded(int axis) const;
    float Span(int axis, int64_t lines) const;
};
