/*
 * Builds the error for a failed argument read, and reads floats leniently.
 */
#include "frame/MsgArgs.h"

#include <string>

namespace msg_detail {
void ThrowArgError(MsgArgs args, size_t index, const char* expected) {
    std::string what = "message argument " + std::to_string(index) + ": expected " + expected;
    // Reading index 2 of a one-value array gives "expected float, but the array holds 1".
    what +=
        index < args.size() ? ", found another type" : ", but the array holds " + std::to_string(args.size());
    throw MsgArgError(what);
}
} // namespace msg_detail

float ArgFloat(MsgArgs a, size_t i) {
    if (i < a.size()) {
        if (const double* d = std::get_if<double>(&a[i])) return static_cast<float>(*d);
        // Integers convert too; a bool does not and throws.
        if (const int32_t* n = std::get_if<int32_t>(&a[i])) return static_cast<float>(*n);
    }
    msg_detail::ThrowArgError(a, i, "float");
}
