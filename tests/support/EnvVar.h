#pragma once
// Sets or clears an environment variable for the scope of a test and puts the old value back.

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class EnvVar {
public:
    // A null `value` clears the variable.
    EnvVar(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

} // namespace testsupport
