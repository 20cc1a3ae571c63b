/*
 * Exercises the message bus through its static register, unregister and send calls, and checks the
 * outcome in two ways. Listeners append their names to one shared journal, so a send can be
 * compared as an ordered list, and the bus instance is asked for its entries and listener counts.
 * Callbacks are rebuilt for each call, which works because they compare by owner and handler. The
 * last test leaves the bus out and reads message arguments straight from an array.
 */
#include "frame/Send.h"

#include "frame/MsgArgs.h"
#include "scene/FoundationTest.h"

#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

struct Listener {
    std::string name;
    Journal* journal;
    void OnMsg(MsgArgs) { journal->push_back(name); }
    void OnOther(MsgArgs) { journal->push_back(name + " other"); }
    void OnThrow(MsgArgs args) {
        // Logged before the read, so the journal shows this listener was reached even when ArgInt
        // throws on a first argument that is not an int.
        journal->push_back(name + " reads");
        ArgInt(args, 0);
    }
};

BroadcastCallBack Msg(Listener& l) {
    return BroadcastCallBack::Of<&Listener::OnMsg>(&l);
}

// A window that binds its listeners when it opens and removes the same ones when it closes.
struct Window {
    int calls = 0;
    void OnGoldChange(MsgArgs) { ++calls; }
    void InitMsg() {
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&Window::OnGoldChange>(this));
    }
    void ClearMsg() {
        // An equal callback built anew is enough to remove the one InitMsg registered, so no
        // handle has to be kept between the two.
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&Window::OnGoldChange>(this));
    }
};

} // namespace

class Bus : public FoundationTest {
protected:
    // All three listeners write here, so the order of entries is the order of delivery across
    // them.
    Journal journal;
    Listener a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
};

TEST_F(Bus, ListenersAreEqualByOwnerAndHandler) {
    EXPECT_EQ(Msg(a), Msg(a));
    EXPECT_NE(Msg(a), Msg(b));
    EXPECT_NE(Msg(a), BroadcastCallBack::Of<&Listener::OnOther>(&a));
}

TEST_F(Bus, ListenersRunInRegistrationOrderAndReRegisteringMovesOneToTheEnd) {
    Send::RegisterMsg(SendType::AddCrane, Msg(a));
    Send::RegisterMsg(SendType::AddCrane, Msg(b));
    Send::SendMsg(SendType::AddCrane, {int32_t{0}});
    EXPECT_EQ(journal, (Journal{"a", "b"}));

    journal.clear();
    // Removing a leaves b alone in the list, and the next registration appends, so the second send
    // gives b, then a.
    Send::UnregisterMsg(SendType::AddCrane, Msg(a));
    Send::RegisterMsg(SendType::AddCrane, Msg(a));
    Send::SendMsg(SendType::AddCrane, {int32_t{0}});
    EXPECT_EQ(journal, (Journal{"b", "a"}));
}

TEST_F(Bus, AnEqualListenerRegisteredTwiceIsCalledOnce) {
    Send::RegisterMsg(SendType::SaveGame, Msg(a));
    Send::RegisterMsg(SendType::SaveGame, Msg(a));
    // The same owner with another handler counts as a separate listener: three registrations leave
    // two.
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Of<&Listener::OnOther>(&a));
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(journal, (Journal{"a", "a other"}));
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::SaveGame), 2u);
}

TEST_F(Bus, UnknownTypesAndListenersAreIgnoredAndAnEmptiedEntryStays) {
    // Neither sending nor unregistering creates an entry for a type nobody has registered for.
    Send::SendMsg(SendType::SaveGame);
    Send::UnregisterMsg(SendType::SaveGame, Msg(a));
    EXPECT_FALSE(Send::Instance().HasEntry(SendType::SaveGame));

    Send::RegisterMsg(SendType::SaveGame, Msg(a));
    // b was not registered here, so its removal must leave a in place.
    Send::UnregisterMsg(SendType::SaveGame, Msg(b));
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(journal, (Journal{"a"}));

    Send::UnregisterMsg(SendType::SaveGame, Msg(a));
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(journal, (Journal{"a"}));
    // HasEntry stays true once a type has had a listener, while ListenerCount tells how many
    // remain, here none.
    EXPECT_TRUE(Send::Instance().HasEntry(SendType::SaveGame));
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::SaveGame), 0u);
}

TEST_F(Bus, ANestedSendIsDeliveredFullyBeforeTheOuterGoesOn) {
    struct Relay {
        Journal* journal;
        void OnOuter(MsgArgs) {
            journal->push_back("relay");
            // Sends from inside a handler, while the bus is still delivering AddCrane.
            Send::SendMsg(SendType::RefreshBottomView);
        }
    } relay{&journal};
    Send::RegisterMsg(SendType::AddCrane, BroadcastCallBack::Of<&Relay::OnOuter>(&relay));
    Send::RegisterMsg(SendType::AddCrane, Msg(c));
    Send::RegisterMsg(SendType::RefreshBottomView, Msg(a));
    Send::RegisterMsg(SendType::RefreshBottomView, Msg(b));
    Send::SendMsg(SendType::AddCrane, {int32_t{1}});
    EXPECT_EQ(journal, (Journal{"relay", "a", "b", "c"}));
}

TEST_F(Bus, AListenerThatThrowsEndsTheDeliveryAndTheSenderSeesTheFailure) {
    Send::RegisterMsg(SendType::AddCrane, Msg(a));
    Send::RegisterMsg(SendType::AddCrane, BroadcastCallBack::Of<&Listener::OnThrow>(&b));
    Send::RegisterMsg(SendType::AddCrane, Msg(c));
    // a runs, b logs and then fails because argument 0 is a bool, and c is not reached. The
    // exception passes through SendMsg to the caller.
    EXPECT_THROW(Send::SendMsg(SendType::AddCrane, {true}), MsgArgError);
    EXPECT_EQ(journal, (Journal{"a", "b reads"}));
}

TEST_F(Bus, GoldChangeCarriesTheChangeFirstAndTheBalanceSecond) {
    struct TopView {
        double change = 0, balance = 0;
        void OnGoldChange(MsgArgs args) {
            change = ArgDouble(args, 0);
            balance = ArgDouble(args, 1);
        }
    } top;
    struct BalanceOnly {
        double balance = 0;
        void OnGoldChange(MsgArgs args) { balance = ArgDouble(args, 1); }
    } hint;
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&TopView::OnGoldChange>(&top));
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&BalanceOnly::OnGoldChange>(&hint));
    // Both values must be doubles: ArgDouble throws on an int32_t instead of converting it.
    Send::SendMsg(SendType::GoldChange, {-25.0, 975.0});
    EXPECT_DOUBLE_EQ(top.change, -25.0);
    EXPECT_DOUBLE_EQ(top.balance, 975.0);
    EXPECT_DOUBLE_EQ(hint.balance, 975.0);
}

TEST_F(Bus, AWindowThatOpensAndClosesThreeTimesEndsWithOneRegistration) {
    Window w;
    for (int i = 0; i < 3; ++i) {
        w.InitMsg();
        // The third round leaves the window open, so one registration remains to be counted.
        if (i < 2) w.ClearMsg();
    }
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::GoldChange), 1u);
    Send::SendMsg(SendType::GoldChange, {1.0, 1.0});
    EXPECT_EQ(w.calls, 1);
}

TEST_F(Bus, ResettingSingletonsGivesAFreshBus) {
    Send::RegisterMsg(SendType::SaveGame, Msg(a));
    ASSERT_TRUE(Send::HasInstance());
    ResetAllSingletons();
    EXPECT_FALSE(Send::HasInstance());
    // The registration went with the old bus, so this send reaches nobody.
    Send::SendMsg(SendType::SaveGame);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Send::Instance().HasEntry(SendType::SaveGame));
}

TEST(MsgArgs, ValuesAreReadByPositionAndTypeAndMismatchesThrow) {
    const qs::PointerEventData* pointer = nullptr;
    // The index picks the type in the reads below: 0 bool, 1 int, 2 double, 3 vector, 4 pointer. A
    // null pointer is a valid value and reads back as null.
    const MsgValue values[] = {true, int32_t{7}, 2.5, qs::Vec3{1, 2, 3}, pointer};
    MsgArgs args(values);
    EXPECT_TRUE(ArgBool(args, 0));
    EXPECT_EQ(ArgInt(args, 1), 7);
    EXPECT_DOUBLE_EQ(ArgDouble(args, 2), 2.5);
    EXPECT_EQ(ArgVec3(args, 3), (qs::Vec3{1, 2, 3}));
    EXPECT_EQ(ArgPointer(args, 4), nullptr);
    // ArgFloat is the lenient reader: it takes an int or a double, though not a bool.
    EXPECT_FLOAT_EQ(ArgFloat(args, 1), 7.0f);
    EXPECT_FLOAT_EQ(ArgFloat(args, 2), 2.5f);

    EXPECT_THROW(ArgInt(args, 2), MsgArgError);
    EXPECT_THROW(ArgDouble(args, 1), MsgArgError);
    EXPECT_THROW(ArgBool(args, 1), MsgArgError);
    EXPECT_THROW(ArgFloat(args, 0), MsgArgError);
    // The array holds five values, so index 5 is just past the end and throws like a wrong type.
    EXPECT_THROW(ArgVec3(args, 5), MsgArgError);
    try {
        // An empty array pins down the whole message: position, expected type and number of values
        // held.
        ArgInt(MsgArgs{}, 0);
        ADD_FAILURE() << "no MsgArgError";
    } catch (const MsgArgError& e) {
        EXPECT_STREQ(e.what(), "message argument 0: expected int, but the array holds 0");
    }
}
