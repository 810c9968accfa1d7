#pragma once
// UTF-8 to code points and back. Decoding never fails: an invalid sequence (stray
// continuation byte, overlong form, surrogate, value past U+10FFFF, cut-off sequence)
// becomes one U+FFFD per bad byte run and is reported through `valid`.
#include <string>
#include <string_view>

namespace engine::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

std::u32string Decode(std::string_view text, bool* valid = nullptr);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t codePoint);  // invalid code points append U+FFFD
bool IsValid(std::string_view text);

// The text as it may go into a log line: printable UTF-8 stays; a byte that is not part
// of a valid sequence becomes \xNN, a control or direction-changing character \n, \t,
// \r, \xNN or \u{NNNN}. So a damaged file's bytes never reach the log as they are.
std::string EscapeForLog(std::string_view text);

}  // namespace engine::utf8
