#pragma once
// Base of the pooled plain objects (models and views that go with pooled scene objects).

class ComponentItem {
public:
    virtual ~ComponentItem() = default;
    virtual void Show() { isUsing = true; }
    virtual void ClearData() { isUsing = false; }

    bool isUsing = false;
};
