#pragma once
// Stand-in for the platform's store rating dialog. Asking for it logs one line and counts the request;
// what a store would show is not ours to draw.

namespace qs {

class RateDialog {
public:
    static void ShowRate();
    // Requests since start (or the last Reset).
    static int TimesAsked();
    static void Reset();
};

} // namespace qs
