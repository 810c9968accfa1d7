#include "engine/text/CaseMapping.h"

#include <algorithm>
#include <iterator>

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {
struct Mapping {
    char32_t from;
    char32_t to;
};
constexpr Mapping kUpper[] = {
#include "engine/text/UpperCaseTable.inc"
};
}  // namespace

char32_t ToUpper(char32_t codePoint) {
    if (codePoint < 0x80) return codePoint >= U'a' && codePoint <= U'z' ? codePoint - U'a' + U'A' : codePoint;
    const auto it = std::lower_bound(std::begin(kUpper), std::end(kUpper), codePoint,
                                     [](const Mapping& m, char32_t cp) { return m.from < cp; });
    return it != std::end(kUpper) && it->from == codePoint ? it->to : codePoint;
}

std::string ToUpper(std::string_view utf8) {
    std::u32string points = utf8::Decode(utf8);
    for (char32_t& cp : points) cp = ToUpper(cp);
    return utf8::Encode(points);
}

}  // namespace engine::text
