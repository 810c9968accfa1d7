#pragma once
// Readable names for parameterized cases, as gtest accepts them (letters, digits and
// '_'): CaseName("level", -3) is "level_minus3", CaseName(0.25f) is "0_25". Each
// other character becomes '_'; trailing ones are dropped.
#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

namespace case_name_detail {
inline void Append(std::string& out, std::string_view part) {
    if (!out.empty()) out += '_';
    for (char c : part) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) out += c;
        else if (c == '-') out += "minus";
        else out += '_';  // not folded, so "1..2" and "1.2." stay apart
    }
}
}  // namespace case_name_detail

template <class... Parts>
std::string CaseName(const Parts&... parts) {
    std::string out;
    (
        [&] {
            std::ostringstream s;
            s << parts;
            case_name_detail::Append(out, s.str());
        }(),
        ...);
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "empty" : out;
}

}  // namespace testsupport
