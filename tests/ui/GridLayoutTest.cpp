/*
 * Checks where a grid layout puts its cells, and that a later layout pass picks up changed
 * children or a changed grid width. SetUp builds one grid with six children, one of them inactive.
 * Each test then changes something, calls UiLayout::Run and reads positions as offsets from the
 * grid's top left corner, so the expected numbers depend on the sizes set in SetUp.
 */
#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"

#include <vector>

using namespace qs;

namespace {

class GridLayoutTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        RectTransform* rt = MakeRect("Grid", T(canvas), {100, 100, 400, 300});
        grid = rt->gameObject().AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 5});
        // The padding takes 20 from the left and 10 from the top, which leaves 380 x 290 for
        // cells.
        grid->SetPadding({20, 0, 10, 0});
        for (const char* name : {"c0", "c1", "Off", "c2", "c3", "c4"})
            cells.push_back(GameObject::Create(name, &rt->transform())->AddComponent<RectTransform>());
        // The inactive child sits between c1 and c2, so a layout that kept a slot for it would
        // shift c2 and the later cells.
        cells[2]->gameObject().SetActive(false);
    }
    // The cell's top left corner from the grid's top left corner, x right and y down.
    static Vec2 Offset(const RectTransform* cell) {
        Rect r = cell->ScreenRect();
        // Screen y grows upwards and the grid's top edge is at 100 + 300 = 400, hence the flip.
        // Both constants must follow the grid's rectangle in SetUp.
        return {r.x - 100, 400 - (r.y + r.height)};
    }
    // Results come in creation order, not sibling order.
    std::vector<Vec2> ActiveOffsets() const {
        std::vector<Vec2> out;
        for (const RectTransform* c : cells)
            if (c->gameObject().activeSelf()) out.push_back(Offset(c));
        return out;
    }

    Canvas* canvas = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> cells;
};

struct GridCase {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    GridAxis axis;
    TextAnchor alignment;
    std::vector<Vec2> offsets;
};

} // namespace

TEST_F(GridLayoutTest, PlacesActiveChildrenInCells) {
    // Three columns take 3 * 100 + 2 * 10 = 320 of the 380 available; a fourth would need 430. The
    // centred block is 210 x 160, so its left edge is 20 + (380 - 210) / 2 = 105 and its top 10 +
    // (290 - 160) / 2 = 75. The single row is 540 wide; aligned right, it overflows to the left
    // and starts at 20 + 380 - 540 = -140.
    const GridCase cases[] = {
        {"flexible rows of three",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{20, 10}, {130, 10}, {240, 10}, {20, 65}, {130, 65}}},
        {"two columns filled downwards from the right, centred",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperRight,
         GridAxis::Vertical,
         TextAnchor::MiddleCenter,
         {{215, 75}, {215, 130}, {215, 185}, {105, 75}, {105, 130}}},
        {"one row at the bottom right, wider than the grid",
         GridConstraint::FixedRowCount,
         1,
         GridCorner::LowerLeft,
         GridAxis::Horizontal,
         TextAnchor::LowerRight,
         {{-140, 250}, {-30, 250}, {80, 250}, {190, 250}, {300, 250}}},
    };
    for (const GridCase& c : cases) {
        grid->SetConstraint(c.constraint);
        if (c.count > 0) grid->SetConstraintCount(c.count);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetChildAlignment(c.alignment);
        UiLayout::Run();
        std::vector<Vec2> got = ActiveOffsets();
        ASSERT_EQ(got.size(), c.offsets.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.offsets[i].x, 1e-3f) << c.name << ", cell " << i;
            EXPECT_NEAR(got[i].y, c.offsets[i].y, 1e-3f) << c.name << ", cell " << i;
        }
        for (const RectTransform* cell : cells) {
            if (cell->gameObject().activeSelf()) {
                EXPECT_EQ(cell->rect().size(), (Vec2{100, 50})) << c.name;
            }
        }
    }
}

TEST_F(GridLayoutTest, RelaysWhenChildrenComeGoOrMove) {
    UiLayout::Run();
    cells[2]->gameObject().SetActive(true);
    UiLayout::Run();
    EXPECT_EQ(Offset(cells[2]), (Vec2{240, 10}));
    EXPECT_EQ(Offset(cells[3]), (Vec2{20, 65}));

    cells[5]->transform().SetAsFirstSibling();
    UiLayout::Run();
    EXPECT_EQ(Offset(cells[5]), (Vec2{20, 10}));
    EXPECT_EQ(Offset(cells[0]), (Vec2{130, 10}));

    // A narrower grid fits fewer columns.
    grid->gameObject().GetComponent<RectTransform>()->SetSizeDelta({250, 300});
    UiLayout::Run();
    EXPECT_EQ(Offset(cells[1]), (Vec2{20, 65}));
}
