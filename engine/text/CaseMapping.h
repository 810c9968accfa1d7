#pragma once
// Upper case for every script, the same on every machine (no locale): the simple
// mapping of the Unicode database, one code point to one, so a text keeps its length
// in code points ("café" gives "CAFÉ"; "ß", which has no one-letter capital, stays).
#include <string>
#include <string_view>

namespace engine::text {

char32_t ToUpper(char32_t codePoint);
// UTF-8 in and out; invalid sequences become U+FFFD (see Utf8.h).
std::string ToUpper(std::string_view utf8);

}  // namespace engine::text
