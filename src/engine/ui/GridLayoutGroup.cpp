/*
 * Places the active children of an object in equal cells and remembers the rectangle size and
 * child list it worked from. A later check compares these with the present state and lays out
 * again only on a difference or when a setting marked the grid dirty. Layout counts the children
 * first, derives columns and rows from that, and then positions each child in a second walk.
 * Living grids are also kept in a shared list, from which they remove themselves.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace qs {
namespace {

// Division rounded up, for lines needed: 7 children in lines of 3 give (7 + 2) / 3 = 3. `b` must
// be at least 1.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// Cells of `cell` with `gap` between them that fit in `room`; at least one.
int CellsThatFit(float room, float cell, float gap) {
    // Cells that take up no room would divide by zero or give a negative count.
    if (cell + gap <= 0) return 1;
    // n cells have only n - 1 gaps, so one gap is added to the room: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The 0.001 keeps a small rounding error from costing a cell.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}

} // namespace

std::vector<GridLayoutGroup*>& GridLayoutGroup::Registry() {
    // Never destroyed: grids of a scene torn down at exit still unregister themselves.
    static std::vector<GridLayoutGroup*>& all = *new std::vector<GridLayoutGroup*>();
    return all;
}

GridLayoutGroup::~GridLayoutGroup() {
    Unregister();
}

// Fills the hole with the last grid, so removal takes constant time but does not keep the order.
// Does nothing when not registered, which lets both OnDestroy and the destructor call it.
void GridLayoutGroup::Unregister() {
    if (registryIndex < 0) return;
    auto& all = Registry();
    GridLayoutGroup* last = all.back();
    all[static_cast<size_t>(registryIndex)] = last;
    last->registryIndex = registryIndex;
    all.pop_back();
    // Must come after the move: when this grid is itself the last, the lines above have just
    // written its old index back.
    registryIndex = -1;
}

void GridLayoutGroup::Awake() {
    RectTransform::Require(gameObject());
    auto& all = Registry();
    registryIndex = static_cast<int>(all.size());
    all.push_back(this);
    laidOutChildren.reserve(16);
}

void GridLayoutGroup::OnDestroy() {
    Unregister();
}

// Compares position by position, so a reordering counts as a change, as does a child switched on
// or off. The stored pointers are only compared here, never followed.
bool GridLayoutGroup::ChildrenChanged() const {
    const Transform& t = transform();
    if (static_cast<size_t>(t.childCount()) != laidOutChildren.size()) return true;
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        const auto& seen = laidOutChildren[static_cast<size_t>(i)];
        if (seen.first != &child || seen.second != child.activeSelf()) return true;
    }
    return false;
}

bool GridLayoutGroup::LayoutIfNeeded() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (rt == nullptr) return false;
    if (!dirty && rt->size() == laidOutSize && !ChildrenChanged()) return false;
    Layout();
    return true;
}

void GridLayoutGroup::Layout() {
    RectTransform& self = RectTransform::Require(gameObject());
    const Transform& t = transform();
    dirty = false;
    laidOutSize = self.size();
    laidOutChildren.clear();
    int count = 0;
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        bool active = child.activeSelf();
        // Inactive children are recorded too, since switching one on later must be noticed.
        laidOutChildren.emplace_back(&child, active);
        if (active && RectTransform::Of(child) != nullptr) ++count;
    }
    // The size and child list are already stored, so an empty grid is not laid out again in each
    // pass.
    if (count == 0) return;

    Vec2 size = laidOutSize;
    int columns = 1, rows = 1;
    switch (rule) {
    case GridConstraint::Flexible:
        columns = CellsThatFit(size.x - pad.left - pad.right, cell.x, gap.x);
        rows = CellsThatFit(size.y - pad.top - pad.bottom, cell.y, gap.y);
        break;
    case GridConstraint::FixedColumnCount:
        columns = ruleCount;
        rows = CeilDiv(count, columns);
        break;
    case GridConstraint::FixedRowCount:
        rows = ruleCount;
        columns = CeilDiv(count, rows);
        break;
    }
    // How many cells are filled before the next line starts: a row's length when filling
    // horizontally, a column's height otherwise.
    int perLine = axis == GridAxis::Horizontal ? columns : rows;
    int usedColumns, usedRows;
    if (axis == GridAxis::Horizontal) {
        // Only columns that hold children count towards the grid's size: 2 children where 5
        // columns fit use 2, so alignment centres two cells, not five.
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }

    Vec2 needed{static_cast<float>(usedColumns) * cell.x + static_cast<float>(usedColumns - 1) * gap.x,
                static_cast<float>(usedRows) * cell.y + static_cast<float>(usedRows - 1) * gap.y};
    // Offsets from the top left corner, x to the right and y downwards.
    float startX = pad.left + (size.x - needed.x - pad.left - pad.right) * HorizontalFraction(alignment);
    // The fraction shares out the height left over. With a height of 500, padding of 20 above and
    // below, 210 needed and a fraction of 0.5, the grid starts at 20 + 250 * 0.5 = 145.
    float startY = pad.top + (size.y - needed.y - pad.top - pad.bottom) * VerticalFractionFromTop(alignment);
    bool fromRight = corner == GridCorner::UpperRight || corner == GridCorner::LowerRight;
    bool fromBottom = corner == GridCorner::LowerLeft || corner == GridCorner::LowerRight;

    int index = 0;
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        RectTransform* rt = child.activeSelf() ? RectTransform::Of(child) : nullptr;
        // Must skip the same children as the count above, or the cells would not match the
        // computed rows and columns.
        if (rt == nullptr) continue;
        // With 3 per line, index 5 lands in column 2, row 1 when filling horizontally, and in
        // column 1, row 2 when filling vertically.
        int col = axis == GridAxis::Horizontal ? index % perLine : index / perLine;
        int row = axis == GridAxis::Horizontal ? index / perLine : index % perLine;
        ++index;
        // Mirrors within the used columns: of 3, column 0 becomes 2.
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        float x = startX + (cell.x + gap.x) * static_cast<float>(col);
        float y = startY + (cell.y + gap.y) * static_cast<float>(row);
        // Both anchors sit on one point, so the size delta is the child's whole size.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(cell);
        Vec2 pivot = rt->pivot();
        // The position is that of the child's pivot, and y turns negative because it points up
        // here. A cell of 100 by 100 at x 110, y 0 with a centred pivot goes to (160, -50).
        rt->SetAnchoredPosition({x + cell.x * pivot.x, -(y + cell.y * (1 - pivot.y))});
    }
}

bool GridLayoutGroup::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Vec2("cellSize", cell)
        .Vec2("spacing", gap)
        .Enum("constraint", rule)
        .Int("constraintCount", ruleCount, 1)
        .Enum("startCorner", corner)
        .Enum("startAxis", axis)
        .Enum("childAlignment", alignment)
        .Enabled(*this);
    if (const nlohmann::json* p = r.Take("padding")) {
        // All four numbers are checked before any is used, so bad padding leaves the old value
        // whole.
        bool good = p->is_array() && p->size() == 4;
        for (size_t i = 0; good && i < 4; ++i)
            good = (*p)[i].is_number();
        if (!good)
            return r.Fail("padding", "must be an array of four numbers: left, right, top, bottom").Finish();
        pad = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>(), (*p)[3].get<float>()};
    }
    // The reader writes the fields directly, past the setters that would mark the change.
    dirty = true;
    return r.Finish();
}

} // namespace qs
