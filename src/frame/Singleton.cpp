#include "frame/Singleton.h"

namespace singleton_detail {
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace singleton_detail

void ResetAllSingletons() {
    auto& resets = singleton_detail::Resets();
    // Newest first: a later singleton may hold on to an earlier one.
    while (!resets.empty()) {
        auto reset = resets.back();
        resets.pop_back();
        reset();
    }
}
