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

Json parseJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset; turn it into line and column for people.
        size_t line = 1, col = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw ContentError(file, "",
                           "valid JSON (syntax error at line " + std::to_string(line) + ", column " +
                               std::to_string(col) + ")");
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
