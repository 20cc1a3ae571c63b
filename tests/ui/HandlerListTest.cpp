/*
 * Tests a list of callbacks: removal by id or by owner, changes made by a handler during a call,
 * and a handler that throws. The handlers append to a vector or set a flag, which shows which of
 * them ran and in what order.
 */
#include "engine/ui/HandlerList.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace qs;

TEST(HandlerList, RemovesByIdOrByOwner) {
    HandlerList<void(int)> list;
    std::vector<int> calls;
    int ownerA = 0, ownerB = 0;
    HandlerId first = list.Add([&](int v) { calls.push_back(v); }, &ownerA);
    list.Add([&](int v) { calls.push_back(v * 10); }, &ownerB);
    list.Add([&](int v) { calls.push_back(v * 100); }, &ownerA);

    HandlerList<void(int)> other;
    HandlerId foreign = other.Add([](int) {});
    // Had this removed a handler of the list, the first Invoke below would record fewer than three
    // calls.
    EXPECT_FALSE(list.Remove(foreign)) << "an id only removes from its own list";
    EXPECT_FALSE(list.Remove(HandlerId{}));

    list.Invoke("Test", "event", 1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 100}));
    EXPECT_TRUE(list.Remove(first));
    EXPECT_FALSE(list.Remove(first));
    // The owner added two handlers, but one is already gone by id, so only one is left to count.
    EXPECT_EQ(list.RemoveOwner(&ownerA), 1);
    calls.clear();
    list.Invoke("Test", "event", 2);
    EXPECT_EQ(calls, (std::vector<int>{20}));
    list.RemoveAll();
    EXPECT_TRUE(list.Empty());
}

TEST(HandlerList, HandlersMayChangeTheListWhileItRuns) {
    HandlerList<void()> list;
    std::vector<int> calls;
    // Captured by reference, because the id is assigned only after the first handler has been
    // added.
    HandlerId second;
    list.Add([&] {
        calls.push_back(1);
        list.Remove(second);
        list.Add([&] { calls.push_back(3); });
    });
    second = list.Add([&] { calls.push_back(2); });
    list.Invoke("Test", "event");
    // The removed handler is skipped although its turn had not come, and the one added during the
    // call waits for the next Invoke. The count of 2 below is the first handler plus the new one.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(list.Count(), 2);
}

TEST(HandlerList, AThrowingHandlerIsLoggedAndTheRestStillRun) {
    LogCapture capture;
    HandlerList<void()> list;
    bool ran = false;
    // Added before the handler that sets the flag, so the flag proves that the call went on after
    // the exception.
    list.Add([] { throw std::runtime_error("boom"); });
    list.Add([&] { ran = true; });
    list.Invoke("BtnClose", "onClick");
    EXPECT_TRUE(ran);
    EXPECT_EQ(capture.Count(LogLevel::Error, "BtnClose.onClick handler failed: boom"), 1);
}
