#pragma once
// Readers for the fields of animation content. Each returns false with `error` naming the field (after
// `where`, a position such as "curves[2]") when the field is of the wrong kind, or absent and required;
// an absent optional field leaves `out` as it was.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qs::anim_json {

enum class Need { Optional, Required };

bool ReadNumber(const nlohmann::json& j, const char* key, float& out, Need need, std::string_view where,
                std::string& error);
bool ReadInt(const nlohmann::json& j, const char* key, int& out, Need need, std::string_view where,
             std::string& error);
bool ReadBool(const nlohmann::json& j, const char* key, bool& out, Need need, std::string_view where,
              std::string& error);
bool ReadString(const nlohmann::json& j, const char* key, std::string& out, Need need, std::string_view where,
                std::string& error);
// The array at `key` (absent reads as empty when optional).
bool ReadArray(const nlohmann::json& j, const char* key, const nlohmann::json*& out, Need need,
               std::string_view where, std::string& error);

// Sets `error` to "where: message", or to the message alone when `where` is empty; returns false.
bool Fail(std::string_view where, std::string_view message, std::string& error);
// "where[index]", the position of an element of an array.
std::string At(std::string_view where, std::string_view array, size_t index);

} // namespace qs::anim_json
