/*
 * Typed access to JSON fields with uniform error messages. Each reader gets the value through
 * Field, which settles absence, then checks its kind before converting, so a mismatch becomes an
 * error message instead of an exception from the JSON library. Failures end in Fail, whose
 * constant false result lets callers report and return in one statement.
 */
#include "engine/anim/JsonFields.h"

namespace qs::anim_json {
namespace {

// The field at `key`, or null when it is absent (an error when required).
const nlohmann::json* Field(const nlohmann::json& j, const char* key, Need need, std::string_view where,
                            std::string& error, bool& ok) {
    // Separates the two meanings of a null result: `ok` stays true for an absent optional field
    // and turns false for a missing required one. A field that holds JSON null counts as present,
    // so the readers refuse it as the wrong kind.
    ok = true;
    auto it = j.find(key);
    if (it != j.end()) return &*it;
    if (need == Need::Required) ok = Fail(where, std::string("\"") + key + "\" is missing", error);
    return nullptr;
}

bool WrongKind(const char* key, const char* kind, std::string_view where, std::string& error) {
    return Fail(where, std::string("\"") + key + "\" must be " + kind, error);
}

} // namespace

bool Fail(std::string_view where, std::string_view message, std::string& error) {
    error = where.empty() ? std::string(message) : std::string(where) + ": " + std::string(message);
    return false;
}

// Positions nest by passing one result as the next `where`: "transitions[2]" with "conditions" and
// 0 gives "transitions[2].conditions[0]".
std::string At(std::string_view where, std::string_view array, size_t index) {
    std::string s(where);
    if (!s.empty()) s += '.';
    s += array;
    s += '[';
    s += std::to_string(index);
    s += ']';
    return s;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, Need need, std::string_view where,
                std::string& error) {
    bool ok;
    const nlohmann::json* f = Field(j, key, need, where, error, ok);
    if (f == nullptr) return ok;
    // Integers pass this test as well, so 2 and 2.0 are both accepted.
    if (!f->is_number()) return WrongKind(key, "a number", where, error);
    out = f->get<float>();
    return true;
}

bool ReadInt(const nlohmann::json& j, const char* key, int& out, Need need, std::string_view where,
             std::string& error) {
    bool ok;
    const nlohmann::json* f = Field(j, key, need, where, error, ok);
    if (f == nullptr) return ok;
    // The test is on how the number is stored, so 2.0 is refused although its value is whole.
    if (!f->is_number_integer()) return WrongKind(key, "an integer", where, error);
    out = f->get<int>();
    return true;
}

bool ReadBool(const nlohmann::json& j, const char* key, bool& out, Need need, std::string_view where,
              std::string& error) {
    bool ok;
    const nlohmann::json* f = Field(j, key, need, where, error, ok);
    if (f == nullptr) return ok;
    if (!f->is_boolean()) return WrongKind(key, "true or false", where, error);
    out = f->get<bool>();
    return true;
}

bool ReadString(const nlohmann::json& j, const char* key, std::string& out, Need need, std::string_view where,
                std::string& error) {
    bool ok;
    const nlohmann::json* f = Field(j, key, need, where, error, ok);
    if (f == nullptr) return ok;
    if (!f->is_string()) return WrongKind(key, "a string", where, error);
    out = f->get<std::string>();
    return true;
}

bool ReadArray(const nlohmann::json& j, const char* key, const nlohmann::json*& out, Need need,
               std::string_view where, std::string& error) {
    bool ok;
    // Unlike the other readers, this one overwrites `out` even when the field is absent, so
    // callers of an optional array must check for null. The pointer refers into `j` and is valid
    // while that document lives unchanged.
    out = Field(j, key, need, where, error, ok);
    if (out == nullptr) return ok;
    if (!out->is_array()) {
        // Cleared so that a failed read does not leave the caller a pointer to something that is
        // not an array.
        out = nullptr;
        return WrongKind(key, "an array", where, error);
    }
    return true;
}

} // namespace qs::anim_json
