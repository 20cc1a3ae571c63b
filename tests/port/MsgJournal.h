#pragma once
// Records every delivery of one bus message, each as a copy of its argument array, for as long as the
// journal lives.

#include "frame/Send.h"

#include <vector>

class MsgJournal {
public:
    explicit MsgJournal(SendType type) : type(type) {
        Send::RegisterMsg(type, BroadcastCallBack::Of<&MsgJournal::On>(this));
    }
    ~MsgJournal() {
        if (Send::HasInstance()) Send::UnregisterMsg(type, BroadcastCallBack::Of<&MsgJournal::On>(this));
    }
    MsgJournal(const MsgJournal&) = delete;
    MsgJournal& operator=(const MsgJournal&) = delete;

    size_t Count() const { return got.size(); }
    const std::vector<MsgValue>& Last() const { return got.back(); }
    void Clear() { got.clear(); }

    std::vector<std::vector<MsgValue>> got;

private:
    void On(MsgArgs args) { got.emplace_back(args.begin(), args.end()); }

    SendType type;
};
