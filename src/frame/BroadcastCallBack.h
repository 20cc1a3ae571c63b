#pragma once
// A bus listener: a handler bound to an owner object. Two listeners are equal when they have the same
// owner and the same handler, so a listener built afresh from the same owner and member function
// equals the one registered earlier, which is how listeners are removed.

#include "frame/MsgArgs.h"

class BroadcastCallBack {
public:
    using Handler = void (*)(void* owner, MsgArgs args);

    BroadcastCallBack() = default;
    BroadcastCallBack(void* owner, Handler handler) : owner(owner), handler(handler) {}

    // A listener that calls `owner->*Method(args)`.
    template <auto Method, typename T>
    static BroadcastCallBack Of(T* owner) {
        return BroadcastCallBack(static_cast<void*>(owner), &Invoke<Method, T>);
    }

    void operator()(MsgArgs args) const { handler(owner, args); }
    explicit operator bool() const { return handler != nullptr; }
    friend bool operator==(const BroadcastCallBack&, const BroadcastCallBack&) = default;

private:
    template <auto Method, typename T>
    static void Invoke(void* owner, MsgArgs args) {
        (static_cast<T*>(owner)->*Method)(args);
    }

    void* owner = nullptr;
    Handler handler = nullptr;
};
