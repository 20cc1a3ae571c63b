#include "engine/content/FieldReader.h"

#include <gtest/gtest.h>
#include <vector>

using nlohmann::json;

// Finish must name a field that no key took, however the known keys were taken: twice over, the
// "type" among them, or none at all.
TEST(FieldReader, FinishNamesAFieldNoKeyTook) {
    struct Case {
        const char* fields;
        std::vector<const char*> taken;
        const char* error; // empty when every field is known
    };
    const Case cases[] = {
        {R"({})", {}, ""},
        {R"({"type": "Shape"})", {}, ""},
        {R"({"a": 1, "b": 2})", {"a", "b"}, ""},
        {R"({"type": "Shape", "a": 1})", {"a", "b"}, ""},
        {R"({"a": 1, "b": 2})", {"b", "a", "a"}, ""},
        {R"({"a": 1})", {}, R"(unknown field "a")"},
        {R"({"a": 1, "b": 2})", {"a"}, R"(unknown field "b")"},
        {R"({"a": 1, "b": 2})", {"a", "a"}, R"(unknown field "b")"},
        {R"({"type": "Shape", "b": 2})", {"type"}, R"(unknown field "b")"},
        {R"({"type": "Shape", "a": 1, "b": 2})", {"type", "a", "c"}, R"(unknown field "b")"},
    };
    for (const Case& c : cases) {
        const json fields = json::parse(c.fields);
        std::string error;
        qs::FieldReader r(fields, error);
        for (const char* key : c.taken) r.Take(key);
        EXPECT_EQ(r.Finish(), *c.error == '\0') << c.fields;
        EXPECT_EQ(error, c.error) << c.fields;
    }
}
