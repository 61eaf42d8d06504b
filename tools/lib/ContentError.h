#pragma once
// Errors of the content build. Every failure names the source file and the record in it, so a
// broken table or picture is found at once: "content/audio/sounds.json: record "burn": no notes".
#include <functional>
#include <stdexcept>
#include <string>

namespace zvtools {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string record, const std::string& message);
    const std::string& file() const { return _file; }
    const std::string& record() const { return _record; }
    // The bare message, without file and record.
    const std::string& message() const { return _message; }

private:
    std::string _file;
    std::string _record;
    std::string _message;
};

// Throws a ContentError. `record` may be "" when the fault is the file as a whole.
[[noreturn]] void fail(const std::string& file, const std::string& record, const std::string& message);

// Throws a ContentError when `condition` is false.
inline void check(bool condition, const std::string& file, const std::string& record, const std::string& message) {
    if (!condition) fail(file, record, message);
}

// Runs a tool's body: a ContentError (or any other exception) is printed to stderr as
// "<tool>: error: <file>: record <record>: <message>" and gives exit code 1; success gives 0.
int runTool(const std::string& toolName, const std::function<void()>& body);

}  // namespace zvtools
