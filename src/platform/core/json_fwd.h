// JSON values named but not looked into: what headers need to pass them by reference or return
// them, without the weight of the JSON library. Code that reads or builds values includes
// platform/core/json.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace ws {

using Json = nlohmann::json;

// A content file that cannot be used: which file, where in it (a JSON pointer) and what was expected.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string pointer, std::string what);
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& expected() const { return what_; }

  private:
    std::string file_, pointer_, what_;
};

// How deep arrays and objects may nest in anything the game parses.
constexpr int kMaxJsonDepth = 64;

// Parses text that may hold // and /* */ comments (unless `comments` is false); a syntax error or
// nesting deeper than kMaxJsonDepth becomes a ContentError.
Json parseJson(const std::string& text, const std::string& file, bool comments = true);
// Reads and parses a file; a missing file is a ContentError too.
Json readJsonFile(const std::string& path);

// The kind of a JSON value in words ("a number", "a string"), for error messages.
const char* jsonKind(const Json& j);

}  // namespace ws
