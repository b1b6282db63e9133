#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// Puts its children into cells of one size.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Describe(TypeBuilder<GridLayoutGroup>& type);

    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { Change(m_cellSize, size); }
    Vector2 spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { Change(m_spacing, spacing); }
    void SetStartCorner(Corner corner) { Change(m_startCorner, corner); }
    /// The axis along which the cells follow each other.
    Axis startAxis() const { return m_startAxis; }
    void SetStartAxis(Axis axis) { Change(m_startAxis, axis); }
    Constraint constraint() const { return m_constraint; }
    void SetConstraint(Constraint constraint) { Change(m_constraint, constraint); }
    /// The fixed number of columns or rows; at least 1.
    int constraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count) { Change(m_constraintCount, std::max(count, 1)); }

    LayoutSize MeasureLayout(int axis) override;
    void ArrangeLayout(int axis) override;

protected:
    /// How many cells the grid makes room for.
    virtual int cellCount() const { return static_cast<int>(rectChildren.size()); }
    /// The cell of the first child.
    virtual int64_t firstCell() const { return 0; }

private:
    bool IsFixed(int axis) const;
    int64_t CellsThatFit(int axis) const;
    int64_t CellsAlong(int axis) const;
    float Span(int axis, int64_t cells) const;
    void PlaceChildren();

    Vector2 m_cellSize{100};
    Vector2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

}  // namespace Engine
