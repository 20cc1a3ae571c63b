// The second port's first entry after it was bought: its props are hidden while the switch covers
// the screen and drop into their places as it lifts; the crane places never move; a later entry
// shows the port as it stands.

#include "economy/CurrencyMgr.h"
#include "port/WorldMgr.h"
#include "port/WorldView.h"
#include "support/GameHostTest.h"
#include "ui/framework/WindowMgr.h"
#include "ui/screens/MapWindow.h"
#include "ui/screens/MapItemView.h"
#include "ui/screens/SwitchWindow.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;

class SecondPort : public testsupport::GameHostTest {
protected:
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / DT + 0.5f); ++i)
            host.Frame(DT);
    }
    void Travel(int index) {
        WindowMgr::Instance().OpenWindow("MapWindow");
        MapWindow* map = MapWindow::Instance();
        ASSERT_NE(map, nullptr);
        map->viewList[static_cast<size_t>(index)]->OnButtonClick();
        // The cover completes at 1.2 s and the world changes with it.
        Seconds(SwitchWindow::COVER_SECONDS + 0.05f);
        ASSERT_EQ(WorldMgr::Instance().CurWorldIndex, index);
    }
    static qs::Transform* Find(const char* path) {
        WorldView* view = WorldMgr::Instance().GetCurWorldView();
        return view && view->ItemGO ? view->ItemGO->transform().Find(path) : nullptr;
    }
    struct Piece {
        qs::GameObject* go;
        qs::Vec3 place;
    };
    static std::vector<Piece> Pieces(qs::Transform* root) {
        std::vector<Piece> out;
        for (int i = 0; i < root->childCount(); ++i)
            out.push_back({&root->GetChild(i)->gameObject(), root->GetChild(i)->position()});
        return out;
    }
    static int Shown(const std::vector<Piece>& pieces) {
        int n = 0;
        for (const Piece& p : pieces)
            n += p.go->activeSelf() ? 1 : 0;
        return n;
    }
    static int InPlace(const std::vector<Piece>& pieces, qs::Transform* root) {
        int n = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
            n += qs::NearlyEqual(root->GetChild(static_cast<int>(i))->position(), pieces[i].place, 1e-3f) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(SecondPort, ItsPropsDropInAsTheCoverLiftsOnTheFirstEntryOnly) {
    Seconds(1);
    CurrencyMgr::Instance().SetGold(8e7 + 10);
    Travel(1);
    qs::Transform* props = Find("Scenery/Props");
    qs::Transform* places = Find("CranePointRoot");
    ASSERT_NE(props, nullptr);
    ASSERT_NE(places, nullptr);
    const std::vector<Piece> pieces = Pieces(props);
    const std::vector<Piece> cranePlaces = Pieces(places);
    const int count = static_cast<int>(pieces.size());
    ASSERT_GT(count, 10);
    EXPECT_EQ(Shown(pieces), 0) << "hidden while the screen is covered";
    EXPECT_EQ(InPlace(pieces, props), count) << "still in their places until they drop";

    // The cover is held 0.8 s; the drops start as it lifts, within 0.1 to 0.6 s.
    Seconds(SwitchWindow::HOLD_SECONDS);
    EXPECT_EQ(Shown(pieces), 0);
    Seconds(0.35f);
    const int midway = Shown(pieces);
    EXPECT_GT(midway, 0);
    EXPECT_LT(InPlace(pieces, props), count) << "some are still falling";
    Seconds(0.3f);
    EXPECT_EQ(Shown(pieces), count);
    Seconds(0.7f);
    EXPECT_EQ(InPlace(pieces, props), count) << "every piece has landed in its place";
    EXPECT_EQ(InPlace(cranePlaces, places), static_cast<int>(cranePlaces.size())) << "crane places never move";

    Seconds(1.5f);
    Travel(0);
    Seconds(3);
    Travel(1);
    EXPECT_EQ(Shown(pieces), count) << "the second entry shows the port as it stands";
    Seconds(2);
    EXPECT_EQ(InPlace(pieces, props), count);
}
