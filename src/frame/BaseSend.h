#pragma once
// A message bus keyed by a message type: listeners per type, called in registration order.

#include "frame/BroadcastCallBack.h"
#include "frame/Singleton.h"

#include <algorithm>
#include <map>
#include <vector>

template <typename TType, typename TSelf>
class BaseSend : public Singleton<TSelf> {
public:
    void BaseRegisterMsg(TType _type, BroadcastCallBack _callback) {
        auto& list = broadcastTable[_type];
        if (std::find(list.begin(), list.end(), _callback) != list.end()) return;
        list.push_back(_callback);
    }

    void BaseUnregisterMsg(TType _type, BroadcastCallBack _callback) {
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        auto at = std::find(list.begin(), list.end(), _callback);
        if (at != list.end()) list.erase(at);
    }

    // Calls each listener of `_type` in turn with the same array. The list's length is read again
    // before each call; a listener that throws ends the delivery and the failure reaches the sender.
    void BaseSendMsg(TType _type, MsgArgs _objs) {
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i) {
            BroadcastCallBack callback = list[i];
            callback(_objs);
        }
    }

    size_t ListenerCount(TType _type) const {
        auto it = broadcastTable.find(_type);
        return it == broadcastTable.end() ? 0 : it->second.size();
    }
    bool HasEntry(TType _type) const { return broadcastTable.count(_type) != 0; }

protected:
    // An entry, once made for a type, stays for the life of the process, even when its list empties.
    std::map<TType, std::vector<BroadcastCallBack>> broadcastTable;
};
