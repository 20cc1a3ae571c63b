#pragma once
// Lays out the active children of its object in a grid of equal cells: cells of `cellSize` with
// `spacing` between them, inside `padding`, filled from `startCorner` along `startAxis`, the whole grid
// placed in the rectangle by `childAlignment`. Columns (or rows) either fit the rectangle (flexible) or
// are fixed in number. The layout pass re-lays the grid when its rectangle, its settings, or the set and
// order of its active children changed; each child is anchored to the grid's top left and sized to a cell.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

#include <utility>
#include <vector>

namespace qs {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

template <>
struct EnumInfo<GridConstraint> {
    static constexpr std::string_view typeName = "GridConstraint";
    static constexpr std::pair<GridConstraint, std::string_view> entries[] = {
        {GridConstraint::Flexible, "Flexible"},
        {GridConstraint::FixedColumnCount, "FixedColumnCount"},
        {GridConstraint::FixedRowCount, "FixedRowCount"},
    };
};
template <>
struct EnumInfo<GridCorner> {
    static constexpr std::string_view typeName = "GridCorner";
    static constexpr std::pair<GridCorner, std::string_view> entries[] = {
        {GridCorner::UpperLeft, "UpperLeft"},
        {GridCorner::UpperRight, "UpperRight"},
        {GridCorner::LowerLeft, "LowerLeft"},
        {GridCorner::LowerRight, "LowerRight"},
    };
};
template <>
struct EnumInfo<GridAxis> {
    static constexpr std::string_view typeName = "GridAxis";
    static constexpr std::pair<GridAxis, std::string_view> entries[] = {
        {GridAxis::Horizontal, "Horizontal"},
        {GridAxis::Vertical, "Vertical"},
    };
};

class GridLayoutGroup final : public Component {
    QS_COMPONENT(GridLayoutGroup)
public:
    ~GridLayoutGroup() override;

    Vec2 cellSize() const { return cell; }
    void SetCellSize(Vec2 value) { Set(cell, value); }
    Vec2 spacing() const { return gap; }
    void SetSpacing(Vec2 value) { Set(gap, value); }
    RectOffset padding() const { return pad; }
    void SetPadding(RectOffset value) { Set(pad, value); }
    GridConstraint constraint() const { return rule; }
    void SetConstraint(GridConstraint value) { Set(rule, value); }
    int constraintCount() const { return ruleCount; }
    void SetConstraintCount(int value) { Set(ruleCount, value < 1 ? 1 : value); }
    GridCorner startCorner() const { return corner; }
    void SetStartCorner(GridCorner value) { Set(corner, value); }
    GridAxis startAxis() const { return axis; }
    void SetStartAxis(GridAxis value) { Set(axis, value); }
    TextAnchor childAlignment() const { return alignment; }
    void SetChildAlignment(TextAnchor value) { Set(alignment, value); }

    // Places the active children now.
    void Layout();
    // Lays out when something that the layout depends on changed; returns whether it did.
    bool LayoutIfNeeded();

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    void Awake() override;
    void OnEnable() override { dirty = true; }
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class UiLayout;

    static std::vector<GridLayoutGroup*>& Registry();
    void Unregister();
    bool ChildrenChanged() const;
    template <typename T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        dirty = true;
    }

    Vec2 cell{100, 100};
    Vec2 gap{};
    RectOffset pad;
    GridConstraint rule = GridConstraint::Flexible;
    int ruleCount = 2;
    GridCorner corner = GridCorner::UpperLeft;
    GridAxis axis = GridAxis::Horizontal;
    TextAnchor alignment = TextAnchor::UpperLeft;

    bool dirty = true;
    Vec2 laidOutSize{};
    // The children as last laid out, with whether each was active.
    std::vector<std::pair<const GameObject*, bool>> laidOutChildren;
    int registryIndex = -1;
};

} // namespace qs
