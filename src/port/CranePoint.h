#pragma once

// One of a world's 14 crane places on the quay.
class CranePoint {
public:
    explicit CranePoint(int index) : Index(index) {}
    void SetUse(bool use) { IsUsing = use; }

    int Index;
    bool IsUsing = false;
};
