#pragma once
// A list of event handlers (a button's onClick, an event trigger's entries). Handlers are stored inline
// (no heap per handler) and removed by the id that Add returned, or all at once for one owner, so code
// that added handlers for an object can take them all away when the object goes. Invoking is safe
// against handlers that add or remove handlers of the same list: removals take effect at once, and
// handlers added during an invocation are first called by the next one. A handler that throws is logged
// and the rest still run.

#include "engine/core/InlineFunction.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

namespace qs {

struct HandlerId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(HandlerId a, HandlerId b) = default;
};

namespace detail {
// Ids are unique across all lists, so an id can never remove a handler of another list.
inline uint32_t NextHandlerId() {
    static uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}
} // namespace detail

template <typename Signature>
class HandlerList;

template <typename... Args>
class HandlerList<void(Args...)> {
public:
    using Handler = InlineFunction<void(Args...)>;

    HandlerId Add(Handler handler, const void* owner = nullptr) {
        if (!handler) return {};
        HandlerId id{detail::NextHandlerId()};
        entries.push_back({id, owner, std::move(handler)});
        return id;
    }
    bool Remove(HandlerId id) {
        if (!id) return false;
        for (Entry& e : entries)
            if (e.id == id) {
                Kill(e);
                CompactUnlessInvoking();
                return true;
            }
        return false;
    }
    // Removes every handler added for `owner`; returns how many.
    int RemoveOwner(const void* owner) {
        int n = 0;
        for (Entry& e : entries)
            if (e.id && e.owner == owner) {
                Kill(e);
                ++n;
            }
        CompactUnlessInvoking();
        return n;
    }
    void RemoveAll() {
        for (Entry& e : entries)
            Kill(e);
        CompactUnlessInvoking();
    }
    int Count() const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.id ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    // Calls every handler in the order they were added. `owner` and `event` name the source in the
    // line logged for a handler that throws ("BtnClose.onClick handler failed: ...").
    void Invoke(std::string_view owner, std::string_view event, Args... args) {
        ++depth;
        size_t count = entries.size();
        for (size_t i = 0; i < count && i < entries.size(); ++i) {
            if (!entries[i].id) continue;
            // A copy: the handler may add to this list and move the stored one.
            Handler call = entries[i].handler;
            try {
                call(args...);
            } catch (const std::exception& e) {
                log::Error("{}.{} handler failed: {}", owner, event, e.what());
            } catch (...) {
                log::Error("{}.{} handler failed", owner, event);
            }
        }
        if (--depth == 0) Compact();
    }

private:
    struct Entry {
        HandlerId id;
        const void* owner;
        Handler handler;
    };

    static void Kill(Entry& e) {
        e.id = {};
        e.handler = nullptr;
    }
    // While invoking, dead entries stay in place so the running loop's indices hold.
    void CompactUnlessInvoking() {
        if (depth == 0) Compact();
    }
    void Compact() {
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].id) {
                if (kept != i) entries[kept] = std::move(entries[i]);
                ++kept;
            }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    }

    std::vector<Entry> entries;
    int depth = 0;
};

} // namespace qs
