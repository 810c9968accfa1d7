#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/text/Utf8.h"

namespace {

// The texts are std::string, not const char*, because the Nul row holds a zero byte:
// std::string("a\0b", 3) keeps three bytes where a C string would end after the a.
struct EscapeCase {
    const char* name;
    std::string in;
    std::string out;
};
std::ostream& operator<<(std::ostream& os, const EscapeCase& c) { return os << c.name; }

class EscapeForLogTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeForLogTest, KeepsPrintableTextAndEscapesTheRest) {
    EXPECT_EQ(engine::utf8::EscapeForLog(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeForLogTest,
    testing::Values(EscapeCase{"Printable", "ads.profile = \"fill\" \\ café مخزن", "ads.profile = \"fill\" \\ café مخزن"},
                    EscapeCase{"Whitespace", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
                    EscapeCase{"TerminalControls", "\x1b[2J\x07\x7f", "\\x1B[2J\\x07\\x7F"},
                    EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                    EscapeCase{"InvalidBytes", "\xff\xfe" "ok\xc3", "\\xFF\\xFEok\\xC3"},
                    EscapeCase{"Overlong", "\xc0\xaf", "\\xC0\\xAF"},
                    EscapeCase{"C1Control", "\xc2\x9b" "31m", "\\u{009B}31m"},
                    EscapeCase{"DirectionOverride", "abc\xe2\x80\xae" "def", "abc\\u{202E}def"},
                    EscapeCase{"TagCharacter", "\xf3\xa0\x80\x81", "\\u{E0001}"},
                    EscapeCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

}  // namespace
