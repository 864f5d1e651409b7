#include "platform/core/json.h"

#include <fstream>
#include <sstream>

namespace ws {

ContentError::ContentError(std::string file, std::string pointer, std::string what)
    : std::runtime_error(file + ": at " + (pointer.empty() ? std::string("/") : pointer) + ": expected " +
                         what),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      what_(std::move(what)) {}

namespace {

// Line and column (from 1) of a byte offset, for people.
std::string lineAndColumn(const std::string& text, size_t at) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The offset of the first bracket that opens level kMaxJsonDepth + 1, or npos. Strings and
// comments are skipped the way the parser skips them; anything malformed is left to the parser.
size_t tooDeepAt(const std::string& text) {
    int depth = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i + 1 < n && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
            }
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

Json parseJson(const std::string& text, const std::string& file, bool comments) {
    // Deeper values would make every later walk over them (copies, the scene builder) recurse
    // without bound, so they are refused before they exist.
    if (size_t at = tooDeepAt(text); at != std::string::npos)
        throw ContentError(file, "",
                           "values nested at most " + std::to_string(kMaxJsonDepth) + " deep (level " +
                               std::to_string(kMaxJsonDepth + 1) + " opens at " + lineAndColumn(text, at) +
                               ")");
    try {
        return Json::parse(text, nullptr, true, comments);
    } catch (const Json::parse_error& e) {
        throw ContentError(file, "", "valid JSON (syntax error at " + lineAndColumn(text, e.byte) + ")");
    } catch (const Json::out_of_range& e) {
        // Numbers such as 1e999 that no double holds.
        throw ContentError(file, "", std::string("numbers a double can hold (") + e.what() + ")");
    }
}

Json readJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "a readable file (it is missing or cannot be opened)");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseJson(ss.str(), path);
}

const char* jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

}  // namespace ws
