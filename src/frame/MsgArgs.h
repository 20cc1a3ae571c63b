#pragma once
// Argument arrays of bus messages: ordered, dynamically typed values. A message without arguments
// carries an empty array. Listeners read values by position and expected type; a read of a missing
// value, or of a value of another type, throws MsgArgError, which ends that delivery.

#include "engine/core/Math.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <variant>

namespace qs {
struct PointerEventData;
}

using MsgValue = std::variant<bool, int32_t, double, qs::Vec3, const qs::PointerEventData*>;
using MsgArgs = std::span<const MsgValue>;

class MsgArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace msg_detail {
[[noreturn]] void ThrowArgError(MsgArgs args, size_t index, const char* expected);
} // namespace msg_detail

template <typename T>
T ArgAs(MsgArgs args, size_t index) {
    if (index < args.size())
        if (const T* v = std::get_if<T>(&args[index])) return *v;
    const char* expected = std::is_same_v<T, bool>       ? "bool"
                           : std::is_same_v<T, int32_t>  ? "int"
                           : std::is_same_v<T, double>   ? "double"
                           : std::is_same_v<T, qs::Vec3> ? "position"
                                                         : "pointer event";
    msg_detail::ThrowArgError(args, index, expected);
}

inline bool ArgBool(MsgArgs a, size_t i) {
    return ArgAs<bool>(a, i);
}
inline int32_t ArgInt(MsgArgs a, size_t i) {
    return ArgAs<int32_t>(a, i);
}
inline double ArgDouble(MsgArgs a, size_t i) {
    return ArgAs<double>(a, i);
}
// A 32-bit float read of a value sent as a 64-bit float or an integer.
float ArgFloat(MsgArgs a, size_t i);
inline qs::Vec3 ArgVec3(MsgArgs a, size_t i) {
    return ArgAs<qs::Vec3>(a, i);
}
inline const qs::PointerEventData* ArgPointer(MsgArgs a, size_t i) {
    return ArgAs<const qs::PointerEventData*>(a, i);
}
