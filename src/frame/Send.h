#pragma once
// The program's single message bus. Managers and screens that react to one another talk through it
// without knowing each other: a sender names a SendType and hands over an argument array; every
// listener of that type runs at once, in registration order, on the game thread.
//
//   Send::RegisterMsg(SendType::AddCrane, BroadcastCallBack::Of<&CraneMgr::OnAddCar>(this));
//   Send::SendMsg(SendType::AddCrane, {int32_t{0}});

#include "frame/BaseSend.h"
#include "frame/SendType.h"

#include <initializer_list>

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType _type, MsgArgs _objs) { Instance().BaseSendMsg(_type, _objs); }
    static void SendMsg(SendType _type, std::initializer_list<MsgValue> _objs) {
        Instance().BaseSendMsg(_type, MsgArgs(_objs.begin(), _objs.size()));
    }
    static void SendMsg(SendType _type) { Instance().BaseSendMsg(_type, MsgArgs{}); }
    static void RegisterMsg(SendType _type, BroadcastCallBack _callback) {
        Instance().BaseRegisterMsg(_type, _callback);
    }
    static void UnregisterMsg(SendType _type, BroadcastCallBack _callback) {
        Instance().BaseUnregisterMsg(_type, _callback);
    }

private:
    friend class Singleton<Send>;
    Send() = default;
};
