#include "engine/json/Json.h"

#include "engine/core/Debug.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Nesting depth outside strings; stops counting once past the limit.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth) return true;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return false;
}

}  // namespace

std::optional<Json> TryParseJson(std::string_view text, std::string* reason) {
    if (NestsTooDeep(text)) {
        if (reason) *reason = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    Json json = Json::parse(text, nullptr, false);
    if (!json.is_discarded()) return json;
    if (reason) {
        // Parse again only to learn why; failures are the rare case.
        try {
            [[maybe_unused]] Json again = Json::parse(text);
            *reason = "not JSON";
        } catch (const Json::exception& e) {
            // The parser quotes what it last read, which may be any bytes of the text.
            *reason = utf8::EscapeForLog(e.what());
        }
    }
    return std::nullopt;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    std::string reason;
    auto json = TryParseJson(text, &reason);
    if (!json) Debug::LogError(std::string(what) + " is not valid JSON: " + reason);
    return json;
}

std::string DumpJson(const Json& json, int indent) {
    try {
        return json.dump(indent);
    } catch (const Json::type_error&) {
        Debug::LogWarning("JSON text holds invalid UTF-8; replaced with U+FFFD");
        return json.dump(indent, ' ', false, Json::error_handler_t::replace);
    }
}

namespace json_detail {

std::string KindName(const Json& j) {
    if (j.is_number_integer()) return "integer";
    if (j.is_number_float()) return "number";
    return j.type_name();
}

void ReadLog::Push(std::string_view part) { path_.append(part); }

void ReadLog::Add(std::string text) {
    ++count_;
    if (problems_.size() < 8) problems_.push_back(std::move(text));
}

namespace {
std::string Shown(const std::string& path) {
    if (path.empty()) return "value";
    return path[0] == '.' ? path.substr(1) : path;
}
}  // namespace

void ReadLog::Missing() { Add("\"" + Shown(path_) + "\" missing"); }

void ReadLog::WrongType(const Json& found, const char* expected) {
    Add("\"" + Shown(path_) + "\" is " + KindName(found) + ", expected " + expected);
}

void ReadLog::Report(std::string_view what) const {
    if (count_ == 0) return;
    std::string message(what);
    message += ": kept defaults where ";
    for (size_t i = 0; i < problems_.size(); ++i) {
        if (i) message += "; ";
        message += problems_[i];
    }
    if (count_ > problems_.size()) message += "; and " + std::to_string(count_ - problems_.size()) + " more";
    Debug::LogWarning(message);
}

void LogWrongTop(std::string_view what, const Json& found, const char* expected) {
    Debug::LogError(std::string(what) + " is " + KindName(found) + ", expected " + expected);
}

}  // namespace json_detail
}  // namespace engine
