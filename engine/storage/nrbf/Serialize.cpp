#include "engine/storage/nrbf/Serialize.h"

namespace engine::nrbf::detail {

std::string PrintableName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

std::string DescribeRoot(const Value& root) {
    if (const ClassObject* obj = root.Object()) return "class " + PrintableName(obj->className());
    if (root.IsString()) return "a string";
    if (root.Array()) return "an array";
    return "a single value";
}

}  // namespace engine::nrbf::detail
