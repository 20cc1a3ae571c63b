#pragma once
// Base of each concrete window type T: one instance per type, fetched from the registry (and so made,
// not opened) on first use.

#include "ui/framework/BaseWindow.h"
#include "ui/framework/WindowMgr.h"

template <typename T>
class BaseWindowWrapper : public BaseWindow {
public:
    static T* Instance() {
        if (instance_.Get() == nullptr)
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(T::TypeName));
        return instance_.Get();
    }

private:
    static inline qs::Ref<T> instance_;
};
